#include "scroller/glyph_column.hpp"

#include <algorithm>
#include <cstddef>

namespace mode13 {

namespace {

// Row 0 of the column is the top margin; cell row R is column row R + 1.
constexpr std::size_t kCellStartRow = 1;
constexpr std::size_t kCellRows = kGlyphCellRows;

// Row k of the glyph that starts at byte `start` of the glyph table. A row that lies outside the
// table reads as blank: a font whose height does not fit its table (a custom height above 16, a
// ROM font with a larger height than its own, no glyph table before select_font or for a custom
// font number without a slot) shows blank rows where its glyphs would run past the table.
std::uint8_t glyph_row(std::span<const std::uint8_t> table, std::size_t start, std::size_t k) {
  const std::size_t at = start + k;
  return at < table.size() ? table[at] : 0;
}

}  // namespace

// The glyph fills cell rows glyph_top to glyph_top + glyph_height - 1. Rows that would fall below
// the 32-row cell (a glyph_top + glyph_height above 32) are not drawn, so the bottom margin row and
// the colour_map's 32 rows are never overrun.
void render_glyph_column(Scroller& scroller, const ShowContent& content, std::uint8_t c) {
  const bool doubled = content.double_height != 0;
  const std::size_t glyph_height = content.glyph_height;
  const std::size_t top = content.glyph_top;
  const std::size_t own_height = doubled ? glyph_height / 2 : glyph_height;
  const std::size_t start = std::size_t{c} * own_height;
  const std::size_t rows = top < kCellRows ? std::min(glyph_height, kCellRows - top) : 0;

  GlyphColumn& column = scroller.glyph_column;
  column.fill(0);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t bits = glyph_row(scroller.glyph_source, start, doubled ? r / 2 : r);
    const std::size_t cell_row = top + r;
    std::uint8_t* out = &column[(kCellStartRow + cell_row) * kGlyphColumnWidth];
    const std::uint8_t* colours = &content.colour_map[cell_row * kGlyphCellColumns];
    for (int x = 0; x < kGlyphColumnWidth; ++x)
      out[x] = (bits >> (7 - x) & 1) != 0 ? colours[x] : 0;
  }
}

}  // namespace mode13
