// The tour show's generated files: the generator reproduces the committed picture and font, the
// picture's palette is laid out as the script and show.toml rely on, and the display font reads
// back as the show will use it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/font/font_file.hpp"
#include "authoring/picture/picture_file.hpp"
#include "support/process.hpp"
#include "tools/gen-tour/tour_files.hpp"
#include "tools/gen-tour/tour_font.hpp"
#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13 {
namespace {

using tour::Range;

const std::string kTourDir = MODE13_SOURCE_DIR "/examples/tour";

const Picture& picture() {
  static const auto drawn = std::make_unique<Picture>(tour::tour_picture());
  return *drawn;
}

int pixel(int x, int y) {
  return picture().pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

int component(int index, int c) {
  return picture().palette[static_cast<std::size_t>(index * 3 + c)];
}

// A glyph's 16 rows, eight to a number, the top row highest.
using GlyphBits = std::pair<std::uint64_t, std::uint64_t>;

GlyphBits glyph(const tour::FontGlyphs& font, char c) {
  GlyphBits bits{};
  for (std::size_t row = 0; row < tour::kFontHeight; ++row) {
    std::uint64_t& half = row < 8 ? bits.first : bits.second;
    half = half << 8 | font[static_cast<std::uint8_t>(c) * std::size_t{tour::kFontHeight} + row];
  }
  return bits;
}

// The picture as the show reads it from a PNG: indices and palette. PNG's compressed bytes
// depend on the zlib at hand, so the picture is compared as it decodes; the font byte for byte.
authoring::PictureFile decoded(const std::string& png) {
  authoring::PictureFile file;
  authoring::Diagnostics diagnostics;
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  EXPECT_EQ(authoring::read_png_as_is(bytes, "picture.png", file, diagnostics),
            authoring::AsIs::taken);
  return file;
}

TEST(TourArt, GeneratorReproducesTheCommittedFiles) {
  testing::TempDir dir;
  tour::write_tour_files(dir.path());
  const std::string picture = testing::join({kTourDir, "/", tour::kPictureFile});
  const authoring::PictureFile written = decoded(testing::read_file(dir / tour::kPictureFile));
  const authoring::PictureFile committed = decoded(testing::read_file(picture));
  EXPECT_TRUE(written.picture.pixels == committed.picture.pixels &&
              written.picture.palette == committed.picture.palette)
      << "the picture differs from the generator's output: run gen-tour examples/tour";
  const std::string font = testing::read_file(testing::join({kTourDir, "/", tour::kFontFile}));
  ASSERT_FALSE(font.empty());
  EXPECT_TRUE(testing::read_file(dir / tour::kFontFile) == font)
      << "the font differs from the generator's output: run gen-tour examples/tour";
}

TEST(TourArt, PaletteIsSixBit) {
  for (std::uint8_t v : picture().palette) EXPECT_LE(v, 63);
}

TEST(TourArt, PictureLeavesTheTextColoursToTheText) {
  // Text colours never stand in the picture, so cycling a text ramp animates only the text.
  for (std::uint8_t v : picture().pixels) ASSERT_LT(v, tour::kTextRows.first);
}

TEST(TourArt, EveryCycledEntryIsDrawn) {
  const std::set<int> used(picture().pixels.begin(), picture().pixels.end());
  for (const Range r :
       {tour::kStars, tour::kTowerNeon, tour::kSign, tour::kBeacons, tour::kShimmer}) {
    for (int i = r.first; i <= r.last(); ++i) EXPECT_TRUE(used.count(i)) << "entry " << i;
  }
}

TEST(TourArt, RotatedRampsLoopWithoutASeam) {
  // Neighbours round each loop, the last back to the first included, differ by small steps, so
  // a rotation shows light moving, never a jump.
  for (const Range r : {tour::kTowerNeon, tour::kSign, tour::kShimmer, tour::kTextRainbow}) {
    for (int k = 0; k < r.count; ++k) {
      const int a = r.first + k, b = r.first + (k + 1) % r.count;
      for (int c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(component(a, c) - component(b, c)), 16) << "entries " << a << ", " << b;
    }
  }
}

TEST(TourArt, MaskSetHoldsEveryBuildingColourAndNoneOfTheSea) {
  // Above the horizon every pixel is sky, planet, light or one of the mask's colours, so text
  // under the mask passes wholly behind the buildings; below it no mask colour stands, so text
  // over the sea always shows.
  const std::set<int> mask(std::begin(tour::kCityMask), std::end(tour::kCityMask));
  const auto not_masked = [](int v) {
    for (const Range r : {tour::kSky, tour::kStars, tour::kPlanet, tour::kRing, tour::kTowerNeon,
                          tour::kSign, tour::kSignGlow, tour::kBeacons})
      if (r.holds(v)) return true;
    return false;
  };
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int v = pixel(x, y);
      if (y < tour::kHorizonRow)
        ASSERT_TRUE(mask.count(v) || not_masked(v)) << "colour " << v << " at " << x << "," << y;
      else
        ASSERT_FALSE(mask.count(v)) << "mask colour " << v << " in the sea at " << x << "," << y;
    }
  }
  EXPECT_EQ(mask.size(), 8u);
}

TEST(TourFont, DrawsEveryLetterAndFigureDistinctly) {
  const tour::FontGlyphs font = tour::display_font();
  std::set<GlyphBits> shapes;
  std::string drawn;
  for (char c = 'A'; c <= 'Z'; ++c) drawn += c;
  for (char c = '0'; c <= '9'; ++c) drawn += c;
  drawn += "!?.,-:'\"/()+=*&;<>";
  for (char c : drawn) {
    EXPECT_TRUE(tour::display_font_draws(static_cast<std::uint8_t>(c))) << c;
    const GlyphBits g = glyph(font, c);
    EXPECT_NE(g, GlyphBits{}) << c;
    EXPECT_TRUE(shapes.insert(g).second) << c << " looks like another character";
    // The rightmost column stays blank, so neighbouring letters never touch.
    constexpr std::uint64_t kRightColumn = 0x0101010101010101;
    EXPECT_EQ(g.first & kRightColumn, 0u) << c;
    EXPECT_EQ(g.second & kRightColumn, 0u) << c;
  }
  for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(glyph(font, c), glyph(font, c - 'a' + 'A')) << c;
  EXPECT_FALSE(tour::display_font_draws('~'));
  EXPECT_EQ(glyph(font, '~'), GlyphBits{});
}

TEST(TourFont, CommittedFileReadsBackAsTheShowTakesIt) {
  const std::string file = testing::read_file(kTourDir + "/" + tour::kFontFile);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  authoring::FontFile font;
  authoring::Diagnostics diagnostics;
  ASSERT_TRUE(
      authoring::read_font_file(std::span(bytes, file.size()), "display.psf", font, diagnostics));
  EXPECT_TRUE(diagnostics.all().empty());
  EXPECT_EQ(font.height, tour::kFontHeight);
  const tour::FontGlyphs expected = tour::display_font();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), font.glyphs.begin(), font.glyphs.end()));
}

}  // namespace
}  // namespace mode13
