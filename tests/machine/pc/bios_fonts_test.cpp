#include "machine/pc/bios_fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Font {
  const char* name;
  const std::uint8_t* data;
  int height;
};

void PrintTo(const Font& f, std::ostream* os) {
  *os << f.name;
}

using Rows = std::vector<std::uint8_t>;

Rows glyph(const Font& f, int code) {
  const std::uint8_t* first = f.data + code * f.height;
  return Rows(first, first + f.height);
}

bool blank(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

int ink(std::uint8_t row) {
  return std::popcount(row);
}

int ink(const Rows& rows) {
  int n = 0;
  for (const std::uint8_t r : rows) n += ink(r);
  return n;
}

int first_inked_row(const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r] != 0) return static_cast<int>(r);
  }
  return -1;
}

int last_inked_row(const Rows& rows) {
  for (std::size_t r = rows.size(); r-- > 0;) {
    if (rows[r] != 0) return static_cast<int>(r);
  }
  return -1;
}

// Ink in the left half (bits 7-4) and the right half (bits 3-0).
int left_ink(const Rows& rows) {
  int n = 0;
  for (const std::uint8_t r : rows) n += ink(r & 0xF0);
  return n;
}

int right_ink(const Rows& rows) {
  int n = 0;
  for (const std::uint8_t r : rows) n += ink(r & 0x0F);
  return n;
}

// One bit per row: whether the dot in the given column (a bit mask) is set.
std::vector<bool> column(const Rows& rows, std::uint8_t mask) {
  std::vector<bool> out;
  for (const std::uint8_t r : rows) out.push_back((r & mask) != 0);
  return out;
}

class BiosFonts : public testing::TestWithParam<Font> {};

INSTANTIATE_TEST_SUITE_P(AllHeights, BiosFonts,
                         testing::Values(Font{"8x8", mode13::pc::bios_font_8x8.data(), 8},
                                         Font{"8x14", mode13::pc::bios_font_8x14.data(), 14},
                                         Font{"8x16", mode13::pc::bios_font_8x16.data(), 16}),
                         [](const testing::TestParamInfo<Font>& info) {
                           return std::string(info.param.name);
                         });

// Null, space and no-break space draw nothing; every other character draws something.
TEST_P(BiosFonts, OnlyNullSpaceAndNoBreakSpaceAreBlank) {
  for (int code = 0; code < 256; ++code) {
    const bool expect_blank = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(blank(glyph(GetParam(), code)), expect_blank) << "code " << std::hex << code;
  }
}

// A font that stands one glyph in for two characters (▲ drawn as ↑, ═ as ─) shows up here.
TEST_P(BiosFonts, GlyphsAreDistinct) {
  std::map<std::string, int> seen;  // glyph rows as bytes
  for (int code = 0; code < 256; ++code) {
    const Rows g = glyph(GetParam(), code);
    if (blank(g)) continue;
    const auto [it, inserted] = seen.emplace(std::string(g.begin(), g.end()), code);
    EXPECT_TRUE(inserted) << std::hex << "codes " << it->second << " and " << code;
  }
}

TEST_P(BiosFonts, FullBlockIsFull) {
  for (const std::uint8_t r : glyph(GetParam(), 0xDB)) EXPECT_EQ(r, 0xFF);
}

// ▀ and ▄ are full-width complements splitting the cell at (or one row above) the middle, and
// ▌ ▐ fill exactly their half; between them they pin down row order and bit order.
TEST_P(BiosFonts, HalfBlocksFillTheirHalf) {
  const Font& f = GetParam();
  const Rows lower = glyph(f, 0xDC), upper = glyph(f, 0xDF);
  const Rows left = glyph(f, 0xDD), right = glyph(f, 0xDE);
  int upper_rows = 0;
  for (int r = 0; r < f.height; ++r) {
    EXPECT_TRUE(upper[r] == 0x00 || upper[r] == 0xFF) << "▀ row " << r;
    EXPECT_EQ(upper[r] ^ lower[r], 0xFF) << "▀ and ▄ overlap or leave a gap on row " << r;
    if (upper[r] == 0xFF) {
      EXPECT_EQ(upper_rows, r) << "▀ is not a single band from the top";
      ++upper_rows;
    }
    EXPECT_EQ(left[r], 0xF0) << "▌ row " << r;
    EXPECT_EQ(right[r], 0x0F) << "▐ row " << r;
  }
  EXPECT_GE(upper_rows, f.height / 2 - 1);
  EXPECT_LE(upper_rows, f.height / 2);
}

TEST_P(BiosFonts, ShadesGetDarker) {
  const Font& f = GetParam();
  const int light = ink(glyph(f, 0xB0)), medium = ink(glyph(f, 0xB1)), dark = ink(glyph(f, 0xB2));
  EXPECT_LT(0, light);
  EXPECT_LT(light, medium);
  EXPECT_LT(medium, dark);
  EXPECT_LT(dark, 8 * f.height);
}

// ─ and ┼: their horizontal bar spans the whole cell, bit 7 to bit 0, so that the adapter's
// repeated 9th column carries it on into the next cell.
TEST_P(BiosFonts, HorizontalBarsRunEdgeToEdge) {
  const Font& f = GetParam();
  for (const int code : {0xC4, 0xC5}) {
    int bars = 0;
    for (const std::uint8_t r : glyph(f, code)) {
      if (r & 0x80) {
        EXPECT_EQ(r, 0xFF) << std::hex << "code " << code;
        ++bars;
      }
    }
    EXPECT_GE(bars, 1) << std::hex << "code " << code;
  }
}

TEST_P(BiosFonts, VerticalLinesAreStraightAndInside) {
  const Font& f = GetParam();
  for (const int code : {0xB3, 0xBA}) {  // │ ║
    const Rows g = glyph(f, code);
    EXPECT_NE(g[0], 0);
    EXPECT_EQ(g[0] & 0x81, 0) << "touches an edge";
    for (const std::uint8_t r : g) EXPECT_EQ(r, g[0]) << std::hex << "code " << code;
  }
}

enum Line { kNone, kSingle, kDouble };

struct BoxChar {
  int code;
  Line up, down, left, right;
};

// Every line-drawing character meets the cell's edges exactly where │ ║ ─ ═ do, so that any two
// of them placed side by side or one above the other join up. The bit-0 column also decides what
// the adapter repeats into the 9th column in C0h-DFh.
TEST_P(BiosFonts, BoxDrawingMeetsTheEdgesLikeTheBasicLines) {
  const Font& f = GetParam();
  const Rows single_v = glyph(f, 0xB3), double_v = glyph(f, 0xBA);
  const Rows single_h = glyph(f, 0xC4), double_h = glyph(f, 0xCD);
  const std::uint8_t top[] = {0, single_v.front(), double_v.front()};
  const std::uint8_t bottom[] = {0, single_v.back(), double_v.back()};
  const std::vector<bool> none(static_cast<std::size_t>(f.height), false);
  const std::vector<bool> left[] = {none, column(single_h, 0x80), column(double_h, 0x80)};
  const std::vector<bool> right[] = {none, column(single_h, 0x01), column(double_h, 0x01)};

  constexpr Line N = kNone, S = kSingle, D = kDouble;
  const BoxChar chars[] = {
      {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
      {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
      {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
      {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
      {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
      {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
      {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
      {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
      {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
      {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
  };
  for (const BoxChar& c : chars) {
    const Rows g = glyph(f, c.code);
    EXPECT_EQ(g.front(), top[c.up]) << std::hex << "top edge of " << c.code;
    EXPECT_EQ(g.back(), bottom[c.down]) << std::hex << "bottom edge of " << c.code;
    EXPECT_EQ(column(g, 0x80), left[c.left]) << std::hex << "left edge of " << c.code;
    EXPECT_EQ(column(g, 0x01), right[c.right]) << std::hex << "right edge of " << c.code;
  }
}

TEST_P(BiosFonts, TrianglesPointTheRightWay) {
  const Font& f = GetParam();
  const Rows up = glyph(f, 0x1E), down = glyph(f, 0x1F);
  EXPECT_LT(ink(up[first_inked_row(up)]), ink(up[last_inked_row(up)])) << "▲";
  EXPECT_GT(ink(down[first_inked_row(down)]), ink(down[last_inked_row(down)])) << "▼";
  EXPECT_GT(left_ink(glyph(f, 0x10)), right_ink(glyph(f, 0x10))) << "► is widest on the left";
  EXPECT_LT(left_ink(glyph(f, 0x11)), right_ink(glyph(f, 0x11))) << "◄ is widest on the right";
}

// L: a stem on the left standing on the base line, with a foot that is its widest row.
TEST_P(BiosFonts, LetterLIsAnL) {
  const Font& f = GetParam();
  const Rows l = glyph(f, 'L');
  EXPECT_GT(left_ink(l), right_ink(l));
  const int top = first_inked_row(l), bottom = last_inked_row(l);
  EXPECT_LT(top, f.height / 2);
  EXPECT_EQ(bottom, last_inked_row(glyph(f, 'x'))) << "not on the base line";
  for (int r = top; r < bottom; ++r) EXPECT_LT(ink(l[r]), ink(l[bottom])) << "row " << r;
}

TEST_P(BiosFonts, UnderscoreSitsAtTheBottomAndCaretAtTheTop) {
  const Font& f = GetParam();
  const Rows underscore = glyph(f, '_'), caret = glyph(f, '^');
  EXPECT_GE(first_inked_row(underscore), f.height * 3 / 4);
  EXPECT_LT(last_inked_row(caret), f.height / 2);
}

// Capitals and lower case share one base line; descenders go below it and ascenders above the
// x-height. A wrong row stride or an off-by-one glyph offset breaks these relations.
TEST_P(BiosFonts, LettersShareABaseLine) {
  const Font& f = GetParam();
  const Rows x = glyph(f, 'x');
  const int base = last_inked_row(x), x_top = first_inked_row(x);
  for (const char c : {'A', 'E', 'H', 'M', 'T', 'Z', 'a', 'e', 'm', 'n', 'o', 'z'}) {
    EXPECT_EQ(last_inked_row(glyph(f, c)), base) << c;
  }
  for (const char c : {'g', 'j', 'p', 'q', 'y'}) {
    EXPECT_GT(last_inked_row(glyph(f, c)), base) << c;
  }
  for (const char c : {'b', 'd', 'h', 'k', 'l', 'A', 'H'}) {
    EXPECT_LT(first_inked_row(glyph(f, c)), x_top) << c;
  }
}

TEST_P(BiosFonts, OneAndEllAndIDiffer) {
  const Font& f = GetParam();
  EXPECT_NE(glyph(f, '1'), glyph(f, 'l'));
  EXPECT_NE(glyph(f, 'l'), glyph(f, 'I'));
  EXPECT_NE(glyph(f, '0'), glyph(f, 'O'));
}

}  // namespace
