#pragma once

#include <string>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::tools {

// Reads a text screen file: up to 25 lines of UTF-8 text of at most 80 characters, each mapped to
// code page 437 (tabs expand to the next multiple of 8), attribute 7, the cursor after the last
// character. Throws UsageError (a value that cannot be used) naming the file, line and column of
// the first problem.
pc::TextScreen read_text_screen_file(const std::string& path);

}  // namespace mode13::tools
