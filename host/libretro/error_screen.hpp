#pragma once

// What the core shows in place of a show that cannot be played: a text screen that names the
// content and says why, line by line, as the frontend's log has it.

#include <string>
#include <vector>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::host {

// A heading, then each of `lines` wrapped at 80 columns, in light grey on black, as many as
// 23 rows hold (the last row says how many lines are left out); characters outside printable
// ASCII show as '?'. The cursor stands below the text.
pc::TextScreen error_screen(const std::vector<std::string>& lines);

}  // namespace mode13::host
