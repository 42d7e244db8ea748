// One character's column as the band receives it: which column rows the glyph fills in each font
// and height, in which colours, and what happens with fonts and settings that break the format.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>

#include "scroller/fonts.hpp"
#include "scroller/glyph_column.hpp"
#include "scroller/ramp_colours.hpp"
#include "support/recording_machine.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

using testing::RecordingMachine;

constexpr std::uint8_t kFullBlock = 0xDB;  // every row and column set in all three BIOS fonts

// A show with every colour_map entry different (1 + j mod 255), so that each pixel tells which map
// entry coloured it, and custom font slots filled with a pattern that has no blank row.
struct GlyphFixture {
  std::unique_ptr<Show> show = testing::builtin_show();
  RecordingMachine machine;

  GlyphFixture() {
    show->video = &machine;
    show->services = &machine;
    for (std::size_t j = 0; j < kGlyphCellSize; ++j)
      show->content.colour_map[j] = static_cast<std::uint8_t>(1 + j % 255);
    for (auto& slot : show->content.custom_fonts)
      for (std::size_t i = 0; i < slot.size(); ++i)
        slot[i] = static_cast<std::uint8_t>(i * 73 + 29) | 0x81;
  }

  // Font `font` served by custom slot font - 3 with glyphs of `height` rows.
  void make_custom(int font, std::uint16_t height) {
    show->content.font_table.rom_selector[font] = 0;
    show->content.font_table.height[font] = height;
  }

  std::array<std::uint8_t, 8> column_row(int row) const {
    std::array<std::uint8_t, 8> out{};
    std::copy_n(&show->scroller.glyph_column[row * kGlyphColumnWidth], 8, out.begin());
    return out;
  }
};

// Column row `row` as a glyph byte puts it there, in the colours of glyph cell row row - 1.
std::array<std::uint8_t, 8> drawn(const Show& show, int row, std::uint8_t bits) {
  std::array<std::uint8_t, 8> out{};
  for (int x = 0; x < 8; ++x)
    if (bits & (0x80 >> x)) out[x] = show.content.colour_map[(row - 1) * 8 + x];
  return out;
}

TEST(GlyphColumn, EachFontAndHeightFillsItsColumnRows) {
  struct FontCase {
    const char* name;
    int font;
    bool doubled;
    std::uint16_t custom_height;  // 0: the font as shipped
    std::uint8_t c;
    std::uint16_t glyph_height;
    std::uint16_t glyph_top;
    int first_row;  // column rows that the glyph fills
    int last_row;
  };
  const FontCase cases[] = {
      {"font 0 single", 0, false, 0, kFullBlock, 8, 12, 13, 20},
      {"font 0 single M", 0, false, 0, 'M', 8, 12, 13, 20},
      {"font 0 double", 0, true, 0, kFullBlock, 16, 8, 9, 24},
      {"font 1 single", 1, false, 0, kFullBlock, 14, 9, 10, 23},
      {"font 1 single M", 1, false, 0, 'M', 14, 9, 10, 23},
      {"font 1 double", 1, true, 0, kFullBlock, 28, 2, 3, 30},
      {"font 2 single", 2, false, 0, kFullBlock, 16, 8, 9, 24},
      {"font 2 double", 2, true, 0, kFullBlock, 32, 0, 1, 32},
      {"font 2 double M", 2, true, 0, 'M', 32, 0, 1, 32},
      {"font 7 single", 7, false, 0, 'M', 16, 8, 9, 24},
      {"custom 15 rows double", 3, true, 15, 'M', 30, 1, 2, 31},
      {"custom 16 rows, character 0", 4, false, 16, 0, 16, 8, 9, 24},
      {"custom 16 rows, character 255", 4, false, 16, 255, 16, 8, 9, 24},
      {"custom 1 row double", 5, true, 1, 255, 2, 15, 16, 17},
      // Font numbers above 7 are taken modulo 8.
      {"font 8 acts as font 0", 8, false, 0, kFullBlock, 8, 12, 13, 20},
      {"font 250 acts as font 2", 250, true, 0, kFullBlock, 32, 0, 1, 32},
  };
  for (const FontCase& fc : cases) {
    GlyphFixture f;
    ShowContent& content = f.show->content;
    const int entry = fc.font % kFontCount;
    if (fc.custom_height != 0) f.make_custom(entry, fc.custom_height);
    content.font_number = static_cast<std::uint8_t>(fc.font);
    content.double_height = fc.doubled ? 1 : 0;
    select_font(f.show->scroller, f.show->content, *f.show->video);
    EXPECT_EQ(content.glyph_height, fc.glyph_height) << fc.name;
    EXPECT_EQ(content.glyph_top, fc.glyph_top) << fc.name;

    render_glyph_column(f.show->scroller, f.show->content, fc.c);
    const std::uint16_t height = content.font_table.height[entry];
    const std::span<const std::uint8_t> table =
        fc.custom_height != 0
            ? std::span<const std::uint8_t>(content.custom_fonts[entry - kFirstCustomFont])
            : f.machine.rom_font(static_cast<std::uint8_t>(content.font_table.rom_selector[entry]));
    int lit = 0;
    for (int row = 0; row < kBandRows; ++row) {
      std::array<std::uint8_t, 8> expected{};
      if (row >= fc.first_row && row <= fc.last_row) {
        const int r = row - fc.first_row;
        expected = drawn(*f.show, row, table[fc.c * height + (fc.doubled ? r / 2 : r)]);
      }
      EXPECT_EQ(f.column_row(row), expected) << fc.name << ", column row " << row;
      for (std::uint8_t p : expected) lit += p != 0;
    }
    EXPECT_GT(lit, 0) << fc.name;  // the glyph is not blank
    if (fc.c == kFullBlock) {
      EXPECT_EQ(lit, 8 * (fc.last_row - fc.first_row + 1)) << fc.name;
    }
  }
}

TEST(GlyphColumn, AGlyphTopSetAfterTheFontMovesTheGlyphUntilTheNextSelectFont) {
  GlyphFixture f;
  select_font(f.show->scroller, f.show->content, *f.show->video);  // font 0, single height
  f.show->content.glyph_top = 0;
  render_glyph_column(f.show->scroller, f.show->content, kFullBlock);
  for (int row = 0; row < kBandRows; ++row)
    EXPECT_EQ(f.column_row(row),
              (row >= 1 && row <= 8 ? drawn(*f.show, row, 0xFF) : std::array<std::uint8_t, 8>{}))
        << row;  // map rows 0-7 colour it
  select_font(f.show->scroller, f.show->content, *f.show->video);
  EXPECT_EQ(f.show->content.glyph_top, 12);
}

// Colour ramps: the ramp list in the WorkPalette goes through a pattern into the colour map.
TEST(GlyphColumn, RampsColourTheCellByPosition) {
  struct RampCase {
    const char* name;
    int pattern;
    int font;
    bool doubled;
    std::uint8_t start;  // ramp list position k holds start + k
    // The colour expected at cell row R, column x.
    int (*colour)(int R, int x);
  };
  const RampCase cases[] = {
      {"pattern 1, 16 rows at top 8: 108-123", 1, 2, false, 100,
       [](int R, int) { return 100 + R; }},
      {"pattern 1 doubled: 100-131", 1, 2, true, 100, [](int R, int) { return 100 + R; }},
      {"pattern 0 runs bottom up", 0, 2, true, 100, [](int R, int) { return 131 - R; }},
      {"pattern 2 by column", 2, 2, true, 40, [](int, int x) { return 40 + x; }},
      {"pattern 3 by column, right to left", 3, 0, true, 40, [](int, int x) { return 47 - x; }},
      {"pattern 2 through 0 wraps modulo 256", 2, 1, false, 250,
       [](int, int x) { return (250 + x) % 256; }},
      {"pattern 4 diagonal", 4, 2, true, 10, [](int R, int x) { return 10 + R + x; }},
      {"pattern 7 diagonal", 7, 2, true, 10, [](int R, int x) { return 10 + 38 - R - x; }},
      {"pattern 8 from the middle", 8, 2, true, 60,
       [](int R, int x) { return 60 + (R < 16 ? 15 - R : R - 16) + (x < 4 ? 3 - x : x - 4); }},
  };
  for (const RampCase& rc : cases) {
    GlyphFixture f;
    Show& show = *f.show;
    const RampList ramps = show.ramp_list();
    for (int k = 0; k < 39; ++k) ramps[k] = static_cast<std::uint8_t>(rc.start + k);
    build_colour_map(show.content, ramps, static_cast<std::uint16_t>(rc.pattern));
    show.content.font_number = static_cast<std::uint8_t>(rc.font);
    show.content.double_height = rc.doubled ? 1 : 0;
    select_font(show.scroller, show.content, *show.video);
    render_glyph_column(show.scroller, show.content, kFullBlock);
    const int top = show.content.glyph_top;
    const int height = show.content.glyph_height;
    for (int row = 0; row < kBandRows; ++row) {
      const int R = row - 1;
      for (int x = 0; x < 8; ++x) {
        const int expected = R >= top && R < top + height ? rc.colour(R, x) : 0;
        EXPECT_EQ(f.column_row(row)[x], expected) << rc.name << ", row " << row << ", x " << x;
      }
    }
  }
}

TEST(GlyphColumn, TheColourMapIsASnapshotOfTheRampList) {
  GlyphFixture f;
  Show& show = *f.show;
  const RampList ramps = show.ramp_list();
  std::fill(ramps.begin(), ramps.end(), 0);
  ramps[38] = 77;  // left in the ramp list's last position by an earlier command
  for (int k = 0; k < 38; ++k) ramps[k] = 200;
  build_colour_map(show.content, ramps, 4);
  EXPECT_EQ(show.content.colour_map[31 * 8 + 7], 77);  // the one corner that uses position 38
  EXPECT_EQ(std::count(show.content.colour_map.begin(), show.content.colour_map.end(), 200), 255);

  build_colour_map(show.content, ramps,
                   8);  // position 18 colours the four corners of pattern 8
  ramps[18] = 5;
  EXPECT_EQ(show.content.colour_map[0], 200);  // later changes of the ramp list do not follow
  build_colour_map(show.content, ramps, 8);
  for (int corner : {0, 7, 31 * 8, 31 * 8 + 7}) EXPECT_EQ(show.content.colour_map[corner], 5);
  EXPECT_EQ(std::count(show.content.colour_map.begin(), show.content.colour_map.end(), 5), 4);

  // A pattern above 8 names no pattern: the map stays as it was.
  const GlyphColourMap before = show.content.colour_map;
  std::fill(ramps.begin(), ramps.end(), 9);
  for (std::uint16_t p : {9, 255, 9999, 65535}) {
    build_colour_map(show.content, ramps, p);
    EXPECT_EQ(show.content.colour_map, before) << p;
  }
}

TEST(GlyphColumn, AColourOfZeroIsLikeAClearPixel) {
  GlyphFixture f;
  f.show->content.colour_map.fill(5);
  select_font(f.show->scroller, f.show->content, *f.show->video);
  render_glyph_column(f.show->scroller, f.show->content, kFullBlock);
  EXPECT_EQ(f.column_row(13), (std::array<std::uint8_t, 8>{5, 5, 5, 5, 5, 5, 5, 5}));
  f.show->content.colour_map.fill(0);
  render_glyph_column(f.show->scroller, f.show->content, kFullBlock);
  for (std::uint8_t p : f.show->scroller.glyph_column) EXPECT_EQ(p, 0);
}

TEST(GlyphColumn, RenderingOverwritesTheWholeColumn) {
  GlyphFixture f;
  f.show->content.font_number = 2;
  f.show->content.double_height = 1;
  select_font(f.show->scroller, f.show->content, *f.show->video);
  f.show->scroller.glyph_column.fill(0xEE);
  render_glyph_column(f.show->scroller, f.show->content, ' ');  // blank in every BIOS font
  for (std::uint8_t p : f.show->scroller.glyph_column) EXPECT_EQ(p, 0);
}

TEST(GlyphColumn, TheShiftWidthFollowsTheSpeed) {
  const std::pair<std::uint16_t, std::uint16_t> widths[] = {
      {2, 326},
      {4, 324},
      {8, 320},
      // No other speed has a width: the band's text then stands still.
      {0, 0},
      {1, 0},
      {3, 0},
      {6, 0},
      {16, 0},
      {65535, 0}};
  for (const auto& [speed, width] : widths) {
    GlyphFixture f;
    f.show->content.scroll_speed = speed;
    select_font(f.show->scroller, f.show->content, *f.show->video);
    EXPECT_EQ(f.show->scroller.shift_width, width) << speed;
  }
}

TEST(GlyphColumn, SelectFontAsksTheBiosForTheRomFontEachTime) {
  GlyphFixture f;
  f.show->content.font_number = 1;
  select_font(f.show->scroller, f.show->content, *f.show->video);
  select_font(f.show->scroller, f.show->content, *f.show->video);
  EXPECT_EQ(f.machine.count("rom_font 2"), 2u);
  f.make_custom(3, 16);
  f.show->content.font_number = 3;
  select_font(f.show->scroller, f.show->content, *f.show->video);
  EXPECT_EQ(f.machine.count("rom_font"), 2u);  // a custom font needs no BIOS call
}

// Fonts and settings outside the format: the column stays inside its 34 rows, the colour map's
// 32 rows and the glyph table; what cannot be drawn is blank.
TEST(GlyphColumn, FontsThatDoNotFitTheirTableOrCellStayInside) {
  struct BadCase {
    const char* name;
    int font;
    int rom_selector;  // the font's selector and height when not -1; 0 is its custom slot
    int height;
    bool doubled;
    bool select;    // select_font runs before the render; if not, the heights are those of a
                    // 16-row font
    int glyph_top;  // set after select_font when not -1
    std::uint8_t c;
    int first_row;  // column rows lit by the glyph; first_row > last_row for none
    int last_row;
  };
  const BadCase cases[] = {
      {"zero selector for font 1: no glyphs", 1, 0, -1, false, true, -1, kFullBlock, 1, 0},
      {"render before select_font", 0, -1, -1, false, false, -1, kFullBlock, 1, 0},
      {"custom height 0", 3, 0, 0, false, true, -1, 255, 1, 0},
      // glyph_top 7; glyph 240 is bytes 4080-4096, its last row one past the slot.
      {"custom height 17, glyph 240", 3, 0, 17, false, true, -1, 240, 8, 23},
      {"custom height 17, glyph 255 past the slot", 3, 0, 17, false, true, -1, 255, 1, 0},
      {"custom height 20 doubled: 40 rows cut at the cell's bottom", 3, 0, 20, true, true, -1, 10,
       1, 32},
      {"height 65535 doubled", 3, 0, 65535, true, true, -1, 1, 1, 0},
      // The 8x8 table has 2048 bytes; glyph 200 would begin at byte 3200.
      {"ROM font given a larger height than its own", 0, -1, 16, false, true, -1, 200, 1, 0},
      {"glyph_top 30 with 8 rows: two rows drawn", 0, -1, -1, false, true, 30, kFullBlock, 31, 32},
      {"glyph_top 40", 0, -1, -1, false, true, 40, kFullBlock, 1, 0},
      {"glyph_top 65535", 0, -1, -1, false, true, 65535, kFullBlock, 1, 0},
  };
  for (const BadCase& bc : cases) {
    GlyphFixture f;
    ShowContent& content = f.show->content;
    content.colour_map.fill(9);
    if (bc.rom_selector >= 0)
      content.font_table.rom_selector[bc.font] = static_cast<std::uint16_t>(bc.rom_selector);
    if (bc.height >= 0) content.font_table.height[bc.font] = static_cast<std::uint16_t>(bc.height);
    content.font_number = static_cast<std::uint8_t>(bc.font);
    content.double_height = bc.doubled ? 1 : 0;
    if (bc.select) {
      select_font(f.show->scroller, f.show->content, *f.show->video);
    } else {
      content.glyph_height = 16;
      content.glyph_top = 8;
    }
    if (bc.glyph_top >= 0) content.glyph_top = static_cast<std::uint16_t>(bc.glyph_top);
    render_glyph_column(f.show->scroller, f.show->content, bc.c);
    for (int row = 0; row < kBandRows; ++row) {
      const bool inside = row >= bc.first_row && row <= bc.last_row;
      int lit = 0;
      for (std::uint8_t p : f.column_row(row)) lit += p != 0;
      EXPECT_EQ(lit > 0, inside) << bc.name << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace mode13
