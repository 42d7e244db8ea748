// The colour levels between the DAC's 6 bits and image files' 8 bits.

#include <gtest/gtest.h>

#include <cmath>

#include "io/palette_levels.hpp"

namespace mode13::io {
namespace {

TEST(PaletteLevels, SixBitLevelsBecomeEightBitByRounding) {
  // 32 * 255 / 63 is 129.5, so the expected 130 catches a conversion that drops the fraction.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {63, 255}};
  for (auto [six, eight] : cases) EXPECT_EQ(level_6_to_8(static_cast<std::uint8_t>(six)), eight);
}

TEST(PaletteLevels, EightBitValuesBecomeSixBitByRounding) {
  // v * 63 / 255 never lands on a half, so lround's tie rule cannot matter.
  for (int v = 0; v < 256; ++v)
    EXPECT_EQ(level_8_to_6(static_cast<std::uint8_t>(v)),
              static_cast<int>(std::lround(v * 63.0 / 255.0)))
        << v;
}

TEST(PaletteLevels, EverySixBitLevelComesBackFromItsEightBitForm) {
  // Levels lie about 4 apart in 8 bits, so rounding cannot reach a neighbour.
  for (int c = 0; c < 64; ++c)
    EXPECT_EQ(level_8_to_6(level_6_to_8(static_cast<std::uint8_t>(c))), c) << c;
}

}  // namespace
}  // namespace mode13::io
