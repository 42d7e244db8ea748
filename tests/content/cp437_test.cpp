/*
 * Checks the table cp437_to_unicode and its inverse, unicode_to_cp437, against each other and
 * against known characters. The table gives one canonical character for each byte, while the
 * inverse also accepts some look-alikes and returns nullopt for the rest. Loops cover the whole
 * table, and the parameterized suites cover chosen pairs, aliases and refusals.
 */
#include "content/cp437.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>

namespace {

using mode13::cp437_to_unicode;
using mode13::unicode_to_cp437;

TEST(Cp437, EveryByteRoundTrips) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode[b]), std::optional<std::uint8_t>(b))
        << "byte " << std::hex << b;
  }
}

// If two bytes shared a character, the set would be smaller than the table and the inverse could
// return only one of them.
TEST(Cp437, CodePointsAreDistinct) {
  const std::set<char32_t> seen(cp437_to_unicode.begin(), cp437_to_unicode.end());
  EXPECT_EQ(seen.size(), cp437_to_unicode.size());
}

TEST(Cp437, PrintableAsciiIsItself) {
  // The range stops at 7Eh because byte 7Fh draws ⌂ and so does not stand for its own code point.
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    EXPECT_EQ(cp437_to_unicode[c], c);
    EXPECT_EQ(unicode_to_cp437(c), std::optional<std::uint8_t>(c));
  }
}

// One pair of character and byte, used both for canonical pairs and for one-way aliases.
struct KnownGlyph {
  char32_t code_point;
  std::uint8_t byte;
};

class Cp437KnownGlyph : public testing::TestWithParam<KnownGlyph> {};

TEST_P(Cp437KnownGlyph, MapsBothWays) {
  const KnownGlyph& g = GetParam();
  EXPECT_EQ(cp437_to_unicode[g.byte], g.code_point);
  EXPECT_EQ(unicode_to_cp437(g.code_point), std::optional<std::uint8_t>(g.byte));
}

// The low bytes carry pictures, not controls: 0Dh is ♪, not a carriage return. Byte 00h is the
// exception and stays U+0000.
INSTANTIATE_TEST_SUITE_P(
    Cp437, Cp437KnownGlyph,
    testing::Values(KnownGlyph{U'\u0000', 0x00},  // NUL
                    KnownGlyph{U'☺', 0x01}, KnownGlyph{U'♪', 0x0D}, KnownGlyph{U'►', 0x10},
                    KnownGlyph{U'▼', 0x1F}, KnownGlyph{U'⌂', 0x7F}, KnownGlyph{U'Ç', 0x80},
                    KnownGlyph{U'ü', 0x81}, KnownGlyph{U'₧', 0x9E}, KnownGlyph{U'⌐', 0xA9},
                    KnownGlyph{U'░', 0xB0}, KnownGlyph{U'▒', 0xB1}, KnownGlyph{U'▓', 0xB2},
                    KnownGlyph{U'│', 0xB3}, KnownGlyph{U'┤', 0xB4}, KnownGlyph{U'╬', 0xCE},
                    KnownGlyph{U'█', 0xDB}, KnownGlyph{U'α', 0xE0}, KnownGlyph{U'ß', 0xE1},
                    KnownGlyph{U'µ', 0xE6}, KnownGlyph{U'φ', 0xED}, KnownGlyph{U'ε', 0xEE},
                    KnownGlyph{U'≡', 0xF0}, KnownGlyph{U'∙', 0xF9}, KnownGlyph{U'·', 0xFA},
                    KnownGlyph{U'■', 0xFE}, KnownGlyph{U'\u00A0', 0xFF}));  // no-break space

// Look-alikes accepted on the way in. They must not become the byte's canonical character.
class Cp437Alias : public testing::TestWithParam<KnownGlyph> {};

TEST_P(Cp437Alias, MapsToLookAlikeGlyph) {
  const KnownGlyph& g = GetParam();
  EXPECT_EQ(unicode_to_cp437(g.code_point), std::optional<std::uint8_t>(g.byte));
  // An alias works in one direction only. β is accepted as E1h, but E1h reads back as ß; putting β
  // in the table would break the round trip of ß.
  EXPECT_NE(cp437_to_unicode[g.byte], g.code_point);
}

// Several aliases may share a byte: ϕ, ∅ and ⌀ all give EDh, whose canonical character is φ.
INSTANTIATE_TEST_SUITE_P(Cp437, Cp437Alias,
                         testing::Values(KnownGlyph{U'β', 0xE1}, KnownGlyph{U'∑', 0xE4},
                                         KnownGlyph{U'μ', 0xE6},  // Greek mu, not micro sign
                                         KnownGlyph{U'ϕ', 0xED}, KnownGlyph{U'∅', 0xED},
                                         KnownGlyph{U'⌀', 0xED}, KnownGlyph{U'∈', 0xEE},
                                         KnownGlyph{U'∊', 0xEE}));

class Cp437NoGlyph : public testing::TestWithParam<char32_t> {};

TEST_P(Cp437NoGlyph, GivesNullopt) {
  // The failure has to be nullopt and not 0, since 0 is the valid answer for U+0000.
  EXPECT_EQ(unicode_to_cp437(GetParam()), std::nullopt);
}

// Characters the adapter cannot draw: ones with no glyph at all, controls whose byte draws a
// picture instead (01h is ☺, 0Ah is ◙, 7Fh is ⌂), look-alikes that are deliberately not aliased
// (▶ is not the adapter's ► U+25BA), and values outside Unicode.
INSTANTIATE_TEST_SUITE_P(Cp437, Cp437NoGlyph,
                         testing::Values(U'€', U'\u4E00', U'\U0001F600', U'\u00FE', U'━', U'\u0001',
                                         U'\u000A', U'\u007F', U'\u0080', U'▶', char32_t{0x110000},
                                         char32_t{0xFFFFFFFF}));

}  // namespace
