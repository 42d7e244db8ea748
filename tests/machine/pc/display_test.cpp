/*
 * Draws hand-made VGA states and checks single dots of the result, so that a failure points at one
 * rule of the renderer. Each test sets a video mode, pokes bytes straight into the frame buffer,
 * text cells, DAC or character generator, renders, and reads colours back. The frame number passed
 * to the renderer is what drives the cursor and blinking, so the tests choose it freely with no
 * clock. The last test splits rendering into indices and palette and checks when the indices may
 * be kept.
 */
#include <gtest/gtest.h>

#include "machine/pc/bios_fonts.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::pc {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Rows follow one another without padding, three bytes a dot. x and y must lie inside the image,
// as nothing here checks them.
Rgb pixel(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

VgaState text_screen() {
  VgaState vga;
  set_mode_3(vga);
  return vga;
}

// A cell is two bytes, character then attribute, in rows of 80: row 5, column 0 is bytes 800 and
// 801.
void put_cell(VgaState& vga, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  vga.text_cells[2 * (row * 80 + col)] = ch;
  vga.text_cells[2 * (row * 80 + col) + 1] = attr;
}

// The DAC's 6-bit components are widened to 8 bits: 63 becomes 255 and 21 becomes 21 * 255 / 63 =
// 85. Blanking shows black though the frame buffer still holds the pixel.
TEST(Display, GraphicsModeShowsTheFrameBufferThroughTheDac) {
  VgaState vga;
  set_mode_13h(vga);
  vga.frame_buffer[5 * 320 + 7] = 200;
  vga.dac[200 * 3] = 63;
  vga.dac[200 * 3 + 1] = 21;
  vga.dac[200 * 3 + 2] = 0;
  RgbImage image;
  render_rgb(vga, 1, image);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(pixel(image, 7, 5), (Rgb{255, 85, 0}));
  EXPECT_EQ(pixel(image, 8, 5), (Rgb{0, 0, 0}));
  vga.sequencer.clocking_mode |= kScreenOffBit;
  render_rgb(vga, 1, image);
  EXPECT_EQ(pixel(image, 7, 5), (Rgb{0, 0, 0}));
}

TEST(Display, TextCellsUseNineDotsAndTheAttributePalette) {
  VgaState vga = text_screen();
  const Rgb brown{170, 85, 0}, white{255, 255, 255}, black{0, 0, 0}, blue{0, 0, 170};
  // A full block in brown on blue: the 9th dot repeats the 8th only for C0h-DFh.
  put_cell(vga, 1, 0, 0xDB, 0x16);
  RgbImage image;
  render_rgb(vga, 20, image);  // cursor off in frames 8-15 of each 16
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(pixel(image, 0, 16 + 3), brown);
  EXPECT_EQ(pixel(image, 8, 16 + 3), brown);  // DBh is a line-drawing character
  // BFh and E0h are the codes just outside the range. Row 5 of their glyphs is made solid, so a
  // dark 9th dot can come only from the range rule, not from the glyph.
  for (std::uint8_t ch : {std::uint8_t{0xBF}, std::uint8_t{0xE0}}) {
    put_cell(vga, 2, 0, ch, 0x1F);
    vga.char_generator[ch * 32 + 5] = 0xFF;
    render_rgb(vga, 20, image);
    EXPECT_EQ(pixel(image, 7, 32 + 5), white) << int(ch);
    EXPECT_EQ(pixel(image, 8, 32 + 5), blue) << int(ch);
  }
  // Only bit 0 of the row is set, so a white 9th dot must be a copy of the 8th dot.
  put_cell(vga, 2, 0, 0xC4, 0x1F);
  vga.char_generator[0xC4 * 32 + 5] = 0x01;
  render_rgb(vga, 20, image);
  EXPECT_EQ(pixel(image, 8, 32 + 5), white);
  EXPECT_EQ(pixel(image, 9, 32 + 5), black);  // the next cell's background
}

// The cursor shows while frame % 16 is below 8, and blinking characters while frame % 32 is below
// 16. Frame 16 tells the two apart: the cursor is back on and the block has just gone.
TEST(Display, CursorAndBlinkFollowTheirPeriods) {
  VgaState vga = text_screen();
  vga.cursor_row = 3;
  vga.cursor_column = 4;
  put_cell(vga, 5, 0, 0xDB, 0x8E);  // blinking yellow block
  const Rgb grey{170, 170, 170}, black{0, 0, 0}, yellow{255, 255, 85};
  RgbImage image;
  struct Case {
    std::uint64_t frame;
    bool cursor;
    bool blink;
  };
  const Case cases[] = {{0, true, true},   {7, true, true},    {8, false, true}, {15, false, true},
                        {16, true, false}, {31, false, false}, {32, true, true}};
  for (const Case& c : cases) {
    render_rgb(vga, c.frame, image);
    const int x = 4 * 9 + 2, y = 3 * 16;
    EXPECT_EQ(pixel(image, x, y + 13), c.cursor ? grey : black) << c.frame;
    EXPECT_EQ(pixel(image, x, y + 14), c.cursor ? grey : black) << c.frame;
    EXPECT_EQ(pixel(image, x, y + 12), black) << c.frame;
    EXPECT_EQ(pixel(image, 3, 5 * 16 + 8), c.blink ? yellow : black) << c.frame;
  }
}

// A host keeps the indices it made while only the palette changes: same_indices says when, and
// render_palette then gives what render_indexed would.
TEST(Display, APaletteChangeKeepsTheIndices) {
  VgaState graphics;
  set_mode_13h(graphics);
  graphics.frame_buffer[100] = 7;
  VgaState text = text_screen();
  put_cell(text, 3, 4, 'A', 0x1E);
  VgaState blanked = text;
  blanked.sequencer.clocking_mode |= kScreenOffBit;
  const struct Case {
    const char* name;
    const VgaState& from;
    std::uint64_t frame_from;
    void (*change)(VgaState&);
    std::uint64_t frame;
    bool same;
  } cases[] = {
      {"graphics, a colour", graphics, 1, [](VgaState& v) { v.dac[7 * 3] ^= 9; }, 2, true},
      {"graphics, a pixel", graphics, 1, [](VgaState& v) { v.frame_buffer[5] = 3; }, 2, false},
      {"text, a colour", text, 1, [](VgaState& v) { v.dac[0x3E * 3] ^= 5; }, 2, true},
      {"text, a cell", text, 1, [](VgaState& v) { put_cell(v, 0, 0, 'B', 7); }, 2, false},
      {"text, a glyph", text, 1, [](VgaState& v) { v.char_generator['A' * 32] ^= 1; }, 2, false},
      {"text, the cursor moves", text, 1, [](VgaState& v) { v.cursor_column = 9; }, 2, false},
      {"text, the cursor blinks", text, 1, [](VgaState&) {}, 9, false},
      {"text, then graphics", text, 1, [](VgaState& v) { set_mode_13h(v); }, 2, false},
      {"text, then blanked", text, 1,
       [](VgaState& v) { v.sequencer.clocking_mode |= kScreenOffBit; }, 2, false},
      {"blanked, a colour", blanked, 1, [](VgaState& v) { v.dac[0x1E * 3] ^= 5; }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases start from the same state, so the change is made to a copy.
    VgaState now = c.from;
    c.change(now);
    ASSERT_EQ(same_indices(now, c.frame, c.from, c.frame_from), c.same);
    IndexedImage before, after;
    render_indexed(c.from, c.frame_from, kTextCellWidth, before);
    render_indexed(now, c.frame, kTextCellWidth, after);
    // This holds in both directions: where same_indices says no, the pixels really do differ, so a
    // renderer that always redrew would not pass.
    EXPECT_EQ(before.pixels == after.pixels, c.same);
    if (!c.same) continue;
    // The changed colour must be one on the screen, or the palette check below would prove
    // nothing. A blanked screen is the exception: its palette does not depend on the DAC entry
    // changed.
    ASSERT_EQ(before.palette == after.palette, c.from.sequencer.blanked()) << "a colour shown";
    render_palette(now, before);
    EXPECT_EQ(before.palette, after.palette);
  }
}

}  // namespace
}  // namespace mode13::pc
