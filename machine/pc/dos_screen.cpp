// The text screens a program finds when it starts on the software PC: the DOS prompt, or lines of
// text that a host gives instead (mode13 run --text-screen).

#include "machine/pc/dos_screen.hpp"

#include <algorithm>
#include <array>

namespace mode13::pc {

TextScreen text_screen_from_lines(std::span<const std::string_view> lines) {
  TextScreen screen;
  // Blanking every cell first lets the copy below write characters alone and leaves short lines
  // padded.
  for (std::size_t i = 0; i < screen.cells.size(); i += 2) {
    screen.cells[i] = ' ';
    screen.cells[i + 1] = 0x07;
  }
  const std::size_t rows = std::min<std::size_t>(lines.size(), kTextRows);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t cols = std::min<std::size_t>(lines[row].size(), kTextColumns);
    for (std::size_t col = 0; col < cols; ++col)
      screen.cells[2 * (row * kTextColumns + col)] = static_cast<std::uint8_t>(lines[row][col]);
  }
  // The cursor stands after the last character; a full last row puts it at the next row's start.
  if (rows > 0) {
    std::size_t row = rows - 1;
    std::size_t col = std::min<std::size_t>(lines[row].size(), kTextColumns);
    if (col == kTextColumns && row + 1 < kTextRows) {
      ++row;
      col = 0;
    }
    screen.cursor_row = static_cast<std::uint8_t>(row);
    // col still equals kTextColumns only for a full line on the bottom row; the cursor then stays
    // on its last cell.
    screen.cursor_column = static_cast<std::uint8_t>(std::min<std::size_t>(col, kTextColumns - 1));
  }
  return screen;
}

TextScreen dos_prompt_screen() {
  static constexpr std::array<std::string_view, 17> kLines = {
      "",
      "C:\\>cd \\demos\\mode13",
      "",
      "C:\\DEMOS\\MODE13>dir",
      "",
      " Volume in drive C is RETRO",
      " Volume Serial Number is 1993-0213",
      " Directory of C:\\DEMOS\\MODE13",
      "",
      ".            <DIR>        02-13-93  11:42p",
      "..           <DIR>        02-13-93  11:42p",
      "INTRO    EXE       142318 02-13-93  11:40p",
      "README   TXT         2187 02-13-93  11:38p",
      "        3 file(s)     144505 bytes",
      "                    18432000 bytes free",
      "",
      "C:\\DEMOS\\MODE13>intro",
  };
  // Seventeen lines fill rows 0 to 16, so the cursor moves to 17.
  TextScreen screen = text_screen_from_lines(kLines);
  // Enter was pressed after the command: the cursor waits at the start of the next row.
  screen.cursor_row = static_cast<std::uint8_t>(kLines.size());
  screen.cursor_column = 0;
  return screen;
}

}  // namespace mode13::pc
