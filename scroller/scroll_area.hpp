#pragma once

// The text's way through the scroll area: every 8 pixels a character enters at the right edge,
// and every frame the area moves left by the scroll speed.

#include <cstdint>

#include "content/show_content.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

// True when the text has scrolled 8 pixels since the last character entered (and at the first
// frame, whose counter starts at 8): the next character is due.
bool character_due(const Scroller& scroller);

// Renders character c with the current font and colour map, appends its glyph column at the
// ScrollArea's right edge and starts counting the pixels scrolled since.
void enter_character(Scroller& scroller, const ShowContent& content, std::uint8_t c);

// Shifts the ScrollArea left by scroll_speed pixels and counts them.
void scroll_text(Scroller& scroller, std::uint16_t scroll_speed);

}  // namespace mode13
