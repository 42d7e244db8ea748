#pragma once

#include <string>

namespace mode13::tools {

// An output folder must exist or be creatable, and be writable; throws UsageError naming
// `option` otherwise.
void check_output_dir(const std::string& dir, const char* option);

// An output file's folder must exist and be writable, and the file must be new, a regular file or
// a symbolic link to one (never a folder, a device, a FIFO); throws UsageError naming `option`
// otherwise. With `stream` the name "-" stands for standard output and is always usable.
void check_output_file(const std::string& path, const char* option, bool stream = false);

}  // namespace mode13::tools
