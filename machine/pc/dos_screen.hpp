#pragma once

#include <span>
#include <string_view>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {

// Up to 25 lines of code page 437 text, attribute 7, the cursor after the last character.
TextScreen text_screen_from_lines(std::span<const std::string_view> lines);

// The DOS prompt a program finds when the host gives no screen of its own.
TextScreen dos_prompt_screen();

}  // namespace mode13::pc
