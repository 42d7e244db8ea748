#pragma once

#include <cstdint>

#include "content/show_content.hpp"
#include "machine/video_adapter.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

// Derives glyph_source, glyph_height, glyph_top and shift_width from font_number, double_height,
// scroll_speed and the font table. Runs at start-up and after every change of the font, the height
// or the speed. The adapter gives the built-in fonts.
void select_font(Scroller& scroller, ShowContent& content, VideoAdapter& video);

// The bytes that the band's shift moves in each ScrollArea row at `scroll_speed` pixels a frame.
std::uint16_t shift_width_for(std::uint16_t scroll_speed);

}  // namespace mode13
