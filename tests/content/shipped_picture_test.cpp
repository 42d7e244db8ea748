/*
 * Checks the generated picture and the integer drawing maths behind it. The picture is a palette
 * of 256 three-byte colours followed by one byte per pixel, and most tests read a single cached
 * copy through small helpers. They compare it with the committed file, then test what the show
 * needs of it: six-bit colours, a smooth cycling range and a still band behind the text. The
 * ArtworkMaths tests cover the square root, sine, dithering and random numbers on their own.
 */
#include "content/artwork/shipped_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "content/artwork/drawing.hpp"

namespace {

constexpr std::size_t kPaletteBytes = 256 * 3;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

using Picture = std::array<std::uint8_t, mode13::kShippedPictureBytes>;

// Generated on first use and then shared, so tests must treat it as read-only.
const Picture& picture() {
  static const Picture generated = mode13::generate_shipped_picture();
  return generated;
}

std::uint8_t pixel(const Picture& p, int x, int y) {
  // Pixels lie row by row after the 768 palette bytes: x = 1, y = 80 is at 768 + 80 * 320 + 1 =
  // 26369.
  return p[kPaletteBytes + static_cast<std::size_t>(y * kWidth + x)];
}

// Starts after the palette, whose bytes are colour components and would otherwise be counted as
// indices.
std::set<int> used_indices(const Picture& p) {
  return std::set<int>(p.begin() + kPaletteBytes, p.end());
}

std::array<int, 3> colour(const Picture& p, int index) {
  const std::size_t at = static_cast<std::size_t>(index) * 3;
  return {p[at], p[at + 1], p[at + 2]};
}

// A deliberate change to the generator needs a new picture.bin as well, or this test fails at the
// first byte that differs.
TEST(ShippedPicture, MatchesCommittedFile) {
  std::ifstream in(MODE13_SOURCE_DIR "/content/data/picture.bin", std::ios::binary);
  ASSERT_TRUE(in) << "cannot open content/data/picture.bin";
  const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>()};
  // Must come before the comparison, since std::mismatch reads as many bytes from the file's data
  // as the generated picture has.
  ASSERT_EQ(committed.size(), mode13::kShippedPictureBytes);
  const Picture& generated = picture();
  const auto mismatch = std::mismatch(generated.begin(), generated.end(), committed.begin());
  EXPECT_EQ(mismatch.first, generated.end())
      << "first difference at byte " << (mismatch.first - generated.begin());
}

TEST(ShippedPicture, RepeatedGenerationIsIdentical) {
  // Compares a fresh run with the cached one, which catches any state carried from one call to the
  // next.
  EXPECT_EQ(mode13::generate_shipped_picture(), picture());
}

TEST(ShippedPicture, UsesExactly111Indices) {
  EXPECT_EQ(used_indices(picture()).size(), 111u);
}

TEST(ShippedPicture, UsesEveryCycledIndex) {
  const std::set<int> used = used_indices(picture());
  for (int i = mode13::kShippedCycleFirst; i <= mode13::kShippedCycleLast; ++i) {
    EXPECT_TRUE(used.count(i)) << "index " << i << " is never drawn";
  }
}

// The VGA palette takes 6 bits per component, so 63 is full brightness.
TEST(ShippedPicture, PaletteComponentsAreSixBit) {
  for (std::size_t i = 0; i < kPaletteBytes; ++i) {
    EXPECT_LE(picture()[i], 63) << "palette byte " << i;
  }
}

TEST(ShippedPicture, UnusedEntriesAreBlack) {
  const std::set<int> used = used_indices(picture());
  for (int i = 0; i < 256; ++i) {
    if (used.count(i)) continue;
    EXPECT_EQ(colour(picture(), i), (std::array<int, 3>{0, 0, 0})) << "entry " << i;
  }
}

TEST(ShippedPicture, BackgroundIndexIsDark) {
  for (int c : colour(picture(), 0)) EXPECT_LE(c, 8);
}

TEST(ShippedPicture, CycledColoursHaveAHighlight) {
  // The search starts from the opposite extremes: 3 * 63 = 189 is the largest sum a six-bit colour
  // can have.
  int dimmest = 3 * 63;
  int brightest = 0;
  for (int i = mode13::kShippedCycleFirst; i <= mode13::kShippedCycleLast; ++i) {
    const auto c = colour(picture(), i);
    const int sum = c[0] + c[1] + c[2];
    dimmest = std::min(dimmest, sum);
    brightest = std::max(brightest, sum);
  }
  // A visible swell of light travels through the range, not a flat or near-flat band.
  EXPECT_GE(brightest - dimmest, 60);
}

TEST(ShippedPicture, CycledColoursLoopWithoutASeam) {
  // Neighbours around the loop, including last back to first, differ by modest steps, so the
  // rotation never shows a jump.
  const int count = mode13::kShippedCycleLast - mode13::kShippedCycleFirst + 1;
  for (int k = 0; k < count; ++k) {
    const auto a = colour(picture(), mode13::kShippedCycleFirst + k);
    // The modulo pairs the last entry with the first. With 16 entries, k = 15 is compared with (15
    // + 1) % 16 = 0.
    const auto b = colour(picture(), mode13::kShippedCycleFirst + (k + 1) % count);
    for (int c = 0; c < 3; ++c) {
      EXPECT_LE(std::abs(a[static_cast<std::size_t>(c)] - b[static_cast<std::size_t>(c)]), 16)
          << "between cycle entries " << k << " and " << (k + 1) % count;
    }
  }
}

TEST(ShippedPicture, TextBandHasNoAnimatedPixels) {
  // Scrolling text sits over rows 80..113; nothing there should shimmer behind it.
  for (int y = 80; y <= 113; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int v = pixel(picture(), x, y);
      EXPECT_FALSE(v >= mode13::kShippedCycleFirst && v <= mode13::kShippedCycleLast)
          << "animated pixel at " << x << "," << y;
    }
  }
}

TEST(ShippedPicture, CycledPixelsAreSpreadOverManyRows) {
  // The rotation reads as motion only if the cycled indices are laid out over a long stretch.
  std::set<int> rows;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int v = pixel(picture(), x, y);
      if (v >= mode13::kShippedCycleFirst && v <= mode13::kShippedCycleLast) rows.insert(y);
    }
  }
  EXPECT_GE(rows.size(), 40u);
}

TEST(ArtworkMaths, IntegerSquareRootIsExactFloor) {
  // The two bounds together allow only the floor: for n = 10, r = 3 passes because 9 <= 10 < 16.
  // The loop reaches roots up to 264.
  for (std::uint64_t n = 0; n < 70000; ++n) {
    const std::uint64_t r = mode13::art::isqrt(n);
    ASSERT_LE(r * r, n) << n;
    ASSERT_GT((r + 1) * (r + 1), n) << n;
  }
  // This is 0xFFFFFFFF squared, the largest square that fits in 64 bits. It is checked directly
  // because (r + 1) * (r + 1) would overflow here.
  EXPECT_EQ(mode13::art::isqrt(std::uint64_t{0xFFFFFFFE00000001}), 0xFFFFFFFFu);
}

// A full turn is 1024 steps and 1.0 is 16384, so 256 is a quarter turn. Angles wrap both ways:
// -256 gives the same as 768.
TEST(ArtworkMaths, SineTableFollowsTheSine) {
  using mode13::art::isin;
  EXPECT_EQ(isin(0), 0);
  EXPECT_EQ(isin(256), 16384);
  EXPECT_EQ(isin(768), -16384);
  EXPECT_EQ(isin(-256), -16384);
  EXPECT_EQ(isin(1024 + 100), isin(100));
  EXPECT_EQ(mode13::art::icos(0), 16384);
  const double pi = 3.14159265358979323846;
  for (int a = 0; a < 1024; ++a) {
    const double expected = std::sin(a * 2.0 * pi / 1024.0) * 16384.0;
    // The table may be off by 40 in 16384, about a quarter of a percent.
    EXPECT_NEAR(isin(a), expected, 40.0) << "angle " << a;
  }
}

TEST(ArtworkMaths, DitherMatchesTheRequestedFraction) {
  // Over one 8x8 tile, a level of n + f/64 rounds up on exactly f pixels.
  for (int f = 0; f < 64; ++f) {
    int up = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Levels are given in 64ths. With f = 16 the input is 208, or 3.25, and 16 of the tile's
        // 64 pixels must come out as 4 and the others as 3.
        const int level = mode13::art::dither_level(3 * 64 + f, x, y);
        ASSERT_TRUE(level == 3 || level == 4);
        up += level == 4 ? 1 : 0;
      }
    }
    EXPECT_EQ(up, f) << "fraction " << f;
  }
  // Negative input keeps its sign and scale: -64 is exactly -1.
  EXPECT_EQ(mode13::art::dither_level(-64, 0, 0), -1);
}

TEST(ArtworkMaths, RandomGeneratorStaysInRange) {
  // The seed is fixed, so the 2000 draws are the same on each run and the check for all ten values
  // cannot fail by chance.
  mode13::art::XorShift32 rng(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = rng.below(10);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  // A plain xorshift never leaves the state 0, so a zero seed has to be turned into another state.
  mode13::art::XorShift32 zero(0);
  EXPECT_NE(zero.next(), 0u);
}

}  // namespace
