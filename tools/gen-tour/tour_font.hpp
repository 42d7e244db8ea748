// The tour's display font: bold capitals, figures and signs, 8 pixels wide and 16 rows high,
// drawn for this project on a grid of 7 columns by 8 rows whose rows are doubled.
#pragma once

#include <array>
#include <cstdint>

namespace mode13::tour {

inline constexpr int kFontHeight = 16;
inline constexpr int kFontGlyphs = 256;
using FontGlyphs = std::array<std::uint8_t, kFontGlyphs * kFontHeight>;

// The 256 glyphs, one byte per row (bit 7 the leftmost pixel), glyph c at byte 16 c. Small
// letters show as capitals; codes without a drawing are blank.
FontGlyphs display_font();

// Whether character `c` has a drawing of its own (a small letter counts through its capital).
bool display_font_draws(std::uint8_t c);

}  // namespace mode13::tour
