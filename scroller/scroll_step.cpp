#include <algorithm>
#include <cstring>

#include "script/command_processor.hpp"
#include "script/script_reader.hpp"
#include "scroller/band.hpp"
#include "scroller/glyph_column.hpp"

namespace mode13 {

namespace {

// A column enters once the counter has reached 8; it takes only even values at the three speeds.
constexpr std::int16_t kColumnDue = 7;
constexpr std::size_t kInsertColumn = kScreenWidth;  // columns 320-327 are never shown

// The next character of the script, after the commands that stand before it. The end marker
// shows as one blank column, and the script starts again.
std::uint8_t next_shown_char(Show& show) {
  const ScriptChar shown =
      process_commands(show, next_script_char(show.script_reader, show.content.script));
  if (!shown.end) return shown.c;
  rewind_script(show.script_reader);
  return ' ';
}

void insert_glyph_column(Show& show) {
  for (std::size_t r = 0; r < kBandRows; ++r)
    std::memcpy(&show.scroller.scroll_area[r * kScrollAreaWidth + kInsertColumn],
                &show.scroller.glyph_column[r * kGlyphColumnWidth], kGlyphColumnWidth);
}

// In every row the shift_width bytes from column scroll_speed on move to column 0. A speed or a
// width that would reach past the row's 328 bytes (a speed outside 2, 4 and 8, a width left from
// another speed) moves only the bytes that the row holds.
void shift_scroll_area(Show& show) {
  constexpr std::size_t kWidth = kScrollAreaWidth;
  const std::size_t from = std::min<std::size_t>(show.content.scroll_speed, kWidth);
  const std::size_t bytes = std::min<std::size_t>(show.scroller.shift_width, kWidth - from);
  for (std::size_t r = 0; r < kBandRows; ++r) {
    std::uint8_t* row = &show.scroller.scroll_area[r * kWidth];
    std::memmove(row, row + from, bytes);
  }
}

}  // namespace

void scroller_step(Show& show) {
  if (show.scroller.scroll_counter >= kColumnDue) {
    render_glyph_column(show, next_shown_char(show));
    show.scroller.scroll_counter = 0;
    insert_glyph_column(show);
  }
  // The speed is read after the commands, so a new speed already moves the new character.
  shift_scroll_area(show);
  show.scroller.scroll_counter =
      static_cast<std::int16_t>(show.scroller.scroll_counter + show.content.scroll_speed);
}

}  // namespace mode13
