#pragma once

// The scroller's working state: the scroll area that the text moves through, the column of the
// character entering it, the buffer that the band is composed in, and what select_font derives
// from the font settings.

#include <array>
#include <cstdint>
#include <span>

#include "content/show_content.hpp"

namespace mode13 {

// The scroll band is 34 rows: a margin row, the 32-row glyph cell, a margin row.
inline constexpr int kBandRows = 34;
inline constexpr int kScrollAreaWidth = kScreenWidth + 8;  // 8 insertion columns at the right
inline constexpr int kGlyphColumnWidth = 8;

// 34 rows of 328 colour bytes; 0 is transparent.
using ScrollArea = std::array<std::uint8_t, kBandRows * kScrollAreaWidth>;

// 34 rows of 8 colour bytes: the column of one character.
using GlyphColumn = std::array<std::uint8_t, kBandRows * kGlyphColumnWidth>;

// 34 rows of 320 pixels, band row r being screen row band_y + r.
using CompositionBuffer = std::array<std::uint8_t, kBandRows * kScreenWidth>;

struct Scroller {
  std::int16_t scroll_counter = 8;  // 8, so that the first scroller step renders a glyph
  ScrollArea scroll_area{};
  GlyphColumn glyph_column{};
  std::span<const std::uint8_t> glyph_source;  // set by select_font
  std::uint16_t shift_width = 0;               // set by select_font
  CompositionBuffer composition{};
};

}  // namespace mode13
