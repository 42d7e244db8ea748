#include "scroller/scroll_area.hpp"

#include <algorithm>
#include <cstring>

#include "scroller/glyph_column.hpp"

namespace mode13 {

namespace {

// A column enters once the counter has reached 8; it takes only even values at the three speeds.
constexpr std::int16_t kColumnDue = 7;
constexpr std::size_t kInsertColumn = kScreenWidth;  // columns 320-327 are never shown

void insert_glyph_column(Scroller& scroller) {
  for (std::size_t r = 0; r < kBandRows; ++r)
    std::memcpy(&scroller.scroll_area[r * kScrollAreaWidth + kInsertColumn],
                &scroller.glyph_column[r * kGlyphColumnWidth], kGlyphColumnWidth);
}

// In every row the shift_width bytes from column scroll_speed on move to column 0. A speed or a
// width that would reach past the row's 328 bytes (a speed outside 2, 4 and 8, a width left from
// another speed) moves only the bytes that the row holds.
void shift_scroll_area(Scroller& scroller, std::uint16_t scroll_speed) {
  constexpr std::size_t kWidth = kScrollAreaWidth;
  const std::size_t from = std::min<std::size_t>(scroll_speed, kWidth);
  const std::size_t bytes = std::min<std::size_t>(scroller.shift_width, kWidth - from);
  for (std::size_t r = 0; r < kBandRows; ++r) {
    std::uint8_t* row = &scroller.scroll_area[r * kWidth];
    std::memmove(row, row + from, bytes);
  }
}

}  // namespace

bool character_due(const Scroller& scroller) {
  return scroller.scroll_counter >= kColumnDue;
}

void enter_character(Scroller& scroller, const ShowContent& content, std::uint8_t c) {
  render_glyph_column(scroller, content, c);
  scroller.scroll_counter = 0;
  insert_glyph_column(scroller);
}

void scroll_text(Scroller& scroller, std::uint16_t scroll_speed) {
  shift_scroll_area(scroller, scroll_speed);
  scroller.scroll_counter = static_cast<std::int16_t>(scroller.scroll_counter + scroll_speed);
}

}  // namespace mode13
