#pragma once

#include "content/show.hpp"

namespace mode13 {

// Derives glyph_source, glyph_height, glyph_top and shift_width from the scroller settings.
void select_font(Show& show);

}  // namespace mode13
