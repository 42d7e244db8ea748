#pragma once

#include <string>

namespace mode13::host {

// A name for a keepsake in the current folder, from the local date and time:
// mode13-YYYYMMDD-HHMMSS.EXT, with -2, -3, ... added when that name is taken.
std::string dated_file_name(const char* extension);

}  // namespace mode13::host
