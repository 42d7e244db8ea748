#include <gtest/gtest.h>

#include "host/terminal/terminal_picture.hpp"

namespace mode13::host {
namespace {

using Cell = TerminalPicture::Cell;

TEST(TerminalPicture, GraphicsFillTheLargest43AreaWithHalfBlocks) {
  pc::VgaState vga;
  pc::set_mode_13h(vga);
  // Left half of the picture white, right half red (entries 15 and 4 of the BIOS palette).
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) vga.frame_buffer[y * 320 + x] = x < 160 ? 15 : 4;
  TerminalPicture picture;
  // 100 x 40 cells hold 100 x 80 square pixels: the picture is 100 wide, 75 tall, 37 rows.
  const auto cells = picture.cells(vga, 1, {100, 40});
  const auto at = [&](int row, int col) {
    return cells[static_cast<std::size_t>(row) * 100 + col];
  };
  const std::array<std::uint8_t, 3> white{255, 255, 255}, red{170, 0, 0}, black{};
  EXPECT_EQ(at(1, 0).glyph, U'\u2580');
  EXPECT_EQ(at(1, 0).fg, white);
  EXPECT_EQ(at(1, 49).bg, white);
  EXPECT_EQ(at(1, 50).fg, red);
  EXPECT_EQ(at(37, 99).fg, red);
  EXPECT_EQ(at(0, 0), Cell{});   // the margin above (40 - 37 = 3 rows, 1 above)
  EXPECT_EQ(at(39, 0), Cell{});  // and 2 below
  EXPECT_EQ(at(38, 0), Cell{});
  EXPECT_EQ(at(38, 0).bg, black);

  // A narrow terminal: 40 x 40 gives a 40 x 30 picture in 15 rows, centred.
  const auto narrow = picture.cells(vga, 1, {40, 40});
  EXPECT_EQ(narrow[11 * 40].glyph, U' ');
  EXPECT_EQ(narrow[12 * 40].glyph, U'\u2580');
  EXPECT_EQ(narrow[26 * 40].glyph, U'\u2580');
  EXPECT_EQ(narrow[27 * 40].glyph, U' ');
}

TEST(TerminalPicture, TextModeShowsTheCharactersInTheirColours) {
  pc::VgaState vga;
  pc::set_mode_3(vga);
  const auto put = [&](int col, std::uint8_t ch, std::uint8_t attr) {
    vga.text_cells[2 * col] = ch;
    vga.text_cells[2 * col + 1] = attr;
  };
  put(0, 'H', 0x1E);   // yellow on blue
  put(1, 0xB0, 0x07);  // light shade
  put(2, 'x', 0x87);   // blinking
  vga.cursor_row = 3;
  vga.cursor_column = 0;
  TerminalPicture picture;
  const auto shown = picture.cells(vga, 0, {80, 25});
  EXPECT_EQ(shown[0].glyph, U'H');
  EXPECT_EQ(shown[0].fg, (std::array<std::uint8_t, 3>{255, 255, 85}));
  EXPECT_EQ(shown[0].bg, (std::array<std::uint8_t, 3>{0, 0, 170}));
  EXPECT_EQ(shown[1].glyph, U'\u2591');
  EXPECT_EQ(shown[2].fg, (std::array<std::uint8_t, 3>{170, 170, 170}));
  EXPECT_EQ(shown[3 * 80].fg, shown[4 * 80].bg);  // the cursor cell in inverse colours
  EXPECT_EQ(picture.cells(vga, 16, {80, 25})[2].fg, shown[2].bg);  // blink: hidden in 16-31
  const auto cursor_off = picture.cells(vga, 8, {80, 25});         // cursor: off in 8-15
  EXPECT_EQ(cursor_off[3 * 80].fg, cursor_off[4 * 80].fg);
  // A glyph made blank in the character generator shows as a space.
  for (int row = 0; row < 32; ++row) vga.char_generator['H' * 32 + row] = 0;
  EXPECT_EQ(picture.cells(vga, 0, {80, 25})[0].glyph, U' ');
}

TEST(TerminalPicture, UpdatesSendOnlyTheCellsThatChanged) {
  pc::VgaState vga;
  pc::set_mode_3(vga);
  TerminalPicture picture;
  const std::string first = picture.update(vga, 8, {80, 25});
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(picture.update(vga, 8, {80, 25}), "");
  vga.text_cells[2 * (2 * 80 + 5)] = 'Q';
  const std::string change = picture.update(vga, 8, {80, 25});
  EXPECT_NE(change.find("\x1b[3;6H"), std::string::npos);
  EXPECT_NE(change.find('Q'), std::string::npos);
  EXPECT_LT(change.size(), 60u);
  picture.invalidate();
  EXPECT_NE(picture.update(vga, 8, {80, 25}).find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace mode13::host
