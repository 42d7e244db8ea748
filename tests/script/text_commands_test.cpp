// The text commands as a viewer sees them in the frame buffer: the colours and ramps of the glyphs
// that follow Tc, Ti and Tg, the rows that Tf, Td and Tv give them, the speed of Ts, and values
// outside the commands' ranges.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/fades.hpp"
#include "support/band_fixture.hpp"

namespace mode13 {
namespace {

using testing::BandFixture;
using testing::kPictureColour;
using testing::kTextColour;

// After two frames at speed 4 the first character stands in screen columns 312-319 (the clip
// window is widened to column 319).
constexpr int kCharX = 312;

// A colour for each band row and column of the first character; kPictureColour where the glyph
// leaves the picture visible.
using CharColours = std::function<int(int row, int x)>;

// Band rows from..to of the glyph in `colour(row, x)`, the picture elsewhere. A colour of 0 is
// transparent: the picture shows there.
CharColours rows_in(int from, int to, std::function<int(int row, int x)> colour) {
  return [=](int row, int x) {
    if (row < from || row > to) return int{kPictureColour};
    const int c = colour(row, x) & 0xFF;
    return c == 0 ? int{kPictureColour} : c;
  };
}

// `head` (the commands up to a Tg's pattern), then `count` colours from `first` on and the "]".
std::string with_colours(const char* head, int first, int count) {
  std::string out(head);
  for (int i = 0; i < count; ++i) {
    out += ',';
    out += std::to_string(first + i);
  }
  out += ']';
  return out;
}

// Every pixel of the first character, band row by band row.
void expect_char(BandFixture& f, const CharColours& expected, const std::string& name) {
  for (int row = 0; row < kBandRows; ++row)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(f.band_pixel(kCharX + x, row), expected(row, x))
          << name << ", band row " << row << ", column " << x;
}

struct ColourCase {
  const char* name;
  std::string commands;  // before the character "A"
  CharColours expected;
};

// Font 3's "A" is a solid block of 16 rows: cell rows 8-23, band rows 9-24; in double height
// cell rows 0-31, band rows 1-32. Cell row R is band row R + 1.
TEST(TextCommands, GlyphColoursFollowTcTiAndTg) {
  const auto single = [](std::function<int(int, int)> c) { return rows_in(9, 24, c); };
  const auto doubled = [](std::function<int(int, int)> c) { return rows_in(1, 32, c); };
  // Pattern 8: position (15 - r or r - 16) + (3 - c or c - 4); 18 at the four corners.
  const auto pattern8 = [](int r, int c) {
    return (r < 16 ? 15 - r : r - 16) + (c < 4 ? 3 - c : c - 4);
  };
  const ColourCase cases[] = {
      {"Tc 5", "[Tc,5]", single([](int, int) { return 5; })},
      {"Tc 261 takes the low 8 bits", "[Tc,261]", single([](int, int) { return 5; })},
      {"Tc 0 is invisible", "[Tc,0]", single([](int, int) { return 0; })},
      {"Ti 1 100: rows 108-123", "[Ti,1,100]", single([](int row, int) { return 99 + row; })},
      {"Ti 1 100 double: rows 100-131", "[Td,1][Ti,1,100]",
       doubled([](int row, int) { return 99 + row; })},
      {"Ti 0 10: 41 - R", "[Ti,0,10]", single([](int row, int) { return 10 + 31 - (row - 1); })},
      {"Ti 2 40: columns 40-47", "[Ti,2,40]", single([](int, int x) { return 40 + x; })},
      {"Ti 2 250 runs through 0", "[Ti,2,250]", single([](int, int x) { return 250 + x; })},
      {"Ti 1 300 takes the low 8 bits", "[Ti,1,300]",
       single([](int row, int) { return 44 + row - 1; })},
      {"Ti 1 250 double wraps at cell row 6", "[Td,1][Ti,1,250]",
       doubled([](int row, int) { return 250 + row - 1; })},
      {"Tg 2: eight colours by column", "[Tg,2,31,32,33,34,35,36,37,38]",
       single([](int, int x) { return 31 + x; })},
      {"Tg 3: eight colours, right to left", "[Tg,3,31,32,33,34,35,36,37,38]",
       single([](int, int x) { return 38 - x; })},
      {"Tg 2 colours take the low 8 bits", "[Tg,2,257,258,259,260,261,262,263,512]",
       single([](int, int x) { return x == 7 ? 0 : 1 + x; })},
      {"Tg 1: 32 colours by row", with_colours("[Tg,1", 60, 32),
       single([](int row, int) { return 60 + row - 1; })},
      // Tg 4 reads 38 colours; cell (31, 7), position 38, keeps what the ramp list held there.
      {"Tg 4 after Ti 4 200", with_colours("[Td,1][Ti,4,200][Tg,4", 101, 38),
       doubled([](int row, int x) { return row - 1 + x == 38 ? 238 : 101 + row - 1 + x; })},
      {"Tg 4 on a fresh ramp list", with_colours("[Td,1][Tg,4", 101, 38),
       doubled([](int row, int x) { return row - 1 + x == 38 ? 0 : 101 + row - 1 + x; })},
      {"Tg 8 after Ti 8 50: the corners show 68", with_colours("[Td,1][Ti,8,50][Tg,8", 101, 18),
       doubled([=](int row, int x) {
         const int p = pattern8(row - 1, x);
         return p == 18 ? 68 : 101 + p;
       })},
      // Outside the format: a pattern above 8 changes nothing.
      {"Ti 9 keeps the colours", "[Tc,7][Ti,9,100]", single([](int, int) { return 7; })},
      {"Ti 9999 keeps the colours", "[Tc,7][Ti,9999,100]", single([](int, int) { return 7; })},
      {"Tg 9 keeps the colours", "[Tc,7][Tg,9]", single([](int, int) { return 7; })},
      {"Ti 9 keeps the ramp list for Tg", with_colours("[Ti,4,200][Ti,9,100][Td,1][Tg,4", 101, 38),
       doubled([](int row, int x) { return row - 1 + x == 38 ? 238 : 101 + row - 1 + x; })},
  };
  for (const ColourCase& c : cases) {
    BandFixture f(c.commands + "A[END]");
    f.show->content.band.clip_right = 320;
    f.start();
    f.frames(2);
    expect_char(f, c.expected, c.name);
  }
}

// A fade leaves its last DAC image in the WorkPalette, whose first bytes are the ramp list: byte 38
// is entry 12's blue. Tg 4 does not write position 38, so the corner cell shows that value.
TEST(TextCommands, TheCornerThatTgLeavesShowsWhatAFadeLeftInTheRampList) {
  BandFixture f(with_colours("[Td,1][Tg,4", 101, 38) + "A[END]");
  f.show->content.picture.palette[38] = 45;
  f.show->content.band.clip_right = 320;
  f.start();
  fade_in_from_black(f.show->effect_context());
  f.frames(2);
  expect_char(
      f, rows_in(1, 32, [](int row, int x) { return row - 1 + x == 38 ? 45 : 101 + row - 1 + x; }),
      "after the fade in");
}

// The colour map is built at the command: a fade after it does not change the glyphs that follow.
TEST(TextCommands, AFadeAfterTiLeavesTheColoursOfLaterGlyphs) {
  BandFixture f("[Ti,1,100]      A[END]");  // Ti and six blanks before the "A"
  f.show->content.band.clip_right = 320;
  f.start();
  f.frames(2);                                   // Ti, then a blank character
  fade_in_from_black(f.show->effect_context());  // rewrites the WorkPalette from byte 0 on
  f.frames(12);  // "A" enters in frame 13 and stands in 312-319 after frame 14
  expect_char(f, rows_in(9, 24, [](int row, int) { return 99 + row; }), "after the fade");
}

struct RowsCase {
  const char* name;
  std::string script;
  int first_row, last_row;  // band rows that show the glyph; first > last for none
  std::function<void(ShowContent&)> setup = nullptr;
};

// Which band rows show the character: font 3's "A" (16 rows), or the full block of the BIOS fonts.
TEST(TextCommands, FontHeightAndGlyphTopPlaceTheGlyph) {
  const RowsCase cases[] = {
      {"font 3", "A", 9, 24},
      {"Tf 1: the 8x14 font", "[Tf,1]\xDB", 10, 23},
      {"Tf 0: the 8x8 font", "[Tf,0]\xDB", 13, 20},
      {"Tv 4 before Tf 1 is undone", "[Tv,4][Tf,1]\xDB", 10, 23},
      {"Tv 4 after Tf 1", "[Tf,1][Tv,4]\xDB", 5, 18},
      {"Tv 0 with the 8x8 font", "[Tf,0][Tv,0]\xDB", 1, 8},
      {"Tv 0, then Td 0", "[Tv,0][Td,0]A", 9, 24},
      {"Tv 0, then Ts 1", "[Tv,0][Ts,1]A", 9, 24},
      {"Td 1", "[Td,1]A", 1, 32},
      {"Td 1 with the 8x14 font", "[Tf,1][Td,1]\xDB", 3, 30},
      {"Td 256 takes the low 8 bits", "[Td,256]A", 9, 24},
      {"Tf 256 takes the low 8 bits", "[Tf,256]\xDB", 13, 20},
      {"Td 1, then Td 0", "[Td,1][Td,0]A", 9, 24},
      // Outside the format.
      {"Tf 8 acts as font 0", "[Tf,8]\xDB", 13, 20},
      {"Tf 255 acts as font 7", "[Tf,255]\xDB", 9, 24},
      {"Tf 1 without a selector shows nothing", "[Tf,1]\xDB", 1, 0,
       [](ShowContent& c) { c.font_table.rom_selector[1] = 0; }},
      {"Tv 30 cuts the glyph at the cell's bottom", "[Tv,30]A", 31, 32},
      {"Tv 31 after Td 1", "[Td,1][Tv,31]A", 32, 32},
      {"Tv 32 shows no row", "[Tv,32]A", 1, 0},
      {"Tv 9999 shows no row", "[Tv,9999]A", 1, 0},
  };
  for (const RowsCase& c : cases) {
    BandFixture f(c.script + "[END]");
    if (c.setup) c.setup(f.show->content);
    f.show->content.band.clip_right = 320;
    f.start();
    f.frames(2);
    for (int row = 0; row < kBandRows; ++row) {
      const bool glyph = row >= c.first_row && row <= c.last_row;
      for (int x = kCharX; x < kCharX + 8; ++x)
        EXPECT_EQ(f.band_pixel(x, row), glyph ? kTextColour : kPictureColour)
            << c.name << ", band row " << row << ", x " << x;
    }
  }
}

// "B" marks a character's leftmost column: the marks show where the characters stand.
TEST(TextCommands, TsSetsTheSpeedOfTheTextFromItsFirstCharacterOn) {
  struct SpeedCase {
    const char* ts;
    int speed;
  };
  const SpeedCase cases[] = {
      {"0", 2},
      {"1", 4},
      {"2", 8},
      {"3", 8},
      // 16-bit: 256 is no speed 2. Outside the format, above 3: speed 8.
      {"256", 8},
      {"4", 8},
      {"9999", 8},
  };
  for (const SpeedCase& c : cases) {
    std::string script = "[Ts,";
    script += c.ts;
    script += ']';
    script.append(60, 'B');
    BandFixture f(script + "[END]");
    f.start();
    for (int frame = 1; frame <= 12; ++frame) {
      f.frames(1);
      const std::vector<int> marks = f.text_columns(testing::kGlyphRow);
      ASSERT_FALSE(marks.empty()) << c.ts;
      EXPECT_EQ(marks.front(), 320 - c.speed * frame) << "Ts " << c.ts << ", frame " << frame;
      for (std::size_t i = 1; i < marks.size(); ++i)
        EXPECT_EQ(marks[i] - marks[i - 1], 8) << "Ts " << c.ts << ", frame " << frame;
    }
  }
}

// The second "B" is read in frame 3 after a Ts 2: it already moves 8 pixels in that frame, along
// with the text before it.
TEST(TextCommands, ACharacterAfterTsMovesAtTheNewSpeedInItsFirstFrame) {
  BandFixture f("B[Ts,2]BBBBBBBB[END]");
  f.start();
  const std::vector<std::vector<int>> marks = {
      {316}, {312}, {304, 312}, {296, 304, 312}, {288, 296, 304, 312}};
  for (std::size_t frame = 1; frame <= marks.size(); ++frame) {
    f.frames(1);
    EXPECT_EQ(f.text_columns(testing::kGlyphRow), marks[frame - 1]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace mode13
