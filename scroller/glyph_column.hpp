#pragma once

#include <cstdint>

#include "content/show_content.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

// Draws character c of the current font into all 272 bytes of the GlyphColumn: a blank margin
// row, the 32-row glyph cell with the glyph at glyph_top in the colour_map's colours, a blank
// margin row.
void render_glyph_column(Scroller& scroller, const ShowContent& content, std::uint8_t c);

}  // namespace mode13
