#pragma once

#include <string>

namespace mode13::tools {

// An output folder must exist or be creatable, and be writable; throws UsageError naming
// `option` otherwise.
void check_output_dir(const std::string& dir, const char* option);

// An output file's folder must exist and be writable, and the file must not be a folder.
void check_output_file(const std::string& path, const char* option);

}  // namespace mode13::tools
