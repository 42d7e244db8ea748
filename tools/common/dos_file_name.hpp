#pragma once

// Whether DOS can open a file by a name: the 8.3 form of its file system and the characters it
// allows.

#include <optional>
#include <string>
#include <string_view>

namespace mode13::tools {

// What stops DOS from opening a file called `name` (the last part of a path, no folder), in words
// for the user; nullopt when DOS can open it. Letters may be small: DOS reads them as capitals.
std::optional<std::string> dos_name_problem(std::string_view name);

}  // namespace mode13::tools
