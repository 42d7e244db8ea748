#pragma once

#include <string>

namespace mode13::tools {

// Makes the output folder `dir` (and the folders above it) unless it is there; throws
// io::OutputPlaceError naming `option` when it is not a folder, cannot be made or is not writable.
// Returns the topmost folder it made ("" when none), for a caller that must take it back.
std::string make_output_dir(const std::string& dir, const char* option);

// An output file's folder must exist and take a new file, and the file must be new, a regular file
// or a symbolic link to one (never a folder, a device, a FIFO); throws io::OutputPlaceError naming
// `option` otherwise. The folder is tried by making and removing a temporary file in it, as the
// output will be written. With `stream` the name "-" stands for standard output and is always
// usable.
void check_output_file(const std::string& path, const char* option, bool stream = false);

}  // namespace mode13::tools
