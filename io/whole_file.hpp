#pragma once

// Reading a file whole into memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mode13::io {

// Every byte of the file at `path`; nullopt when it cannot be opened or read, with `why` saying
// which ("cannot open: " and the system's reason, or "cannot read").
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::string& why);

}  // namespace mode13::io
