// Any picture in: every format and kind decoded upright, fitted to the 4:3 screen in linear light,
// given a palette of DAC colours with the entries the options leave it, dithered as asked; the
// same bytes in every build; bombs, damaged files and other formats refused with one line.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_fit.hpp"
#include "authoring/picture/picture_import.hpp"
#include "io/palette_levels.hpp"
#include "support/image_files.hpp"

namespace mode13::authoring {
namespace {

using testing::Rgb8;
constexpr int kW = kScreenWidth, kH = kScreenHeight;

struct Result {
  bool ok = false;
  std::unique_ptr<ImportedPicture> picture = std::make_unique<ImportedPicture>();
  std::string message;  // the one error, in its one-line form
};

Result import(const std::string& bytes, const PictureOptions& options = {}) {
  Result r;
  Diagnostics diagnostics;
  r.ok = import_picture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "pic",
                        options, *r.picture, diagnostics);
  EXPECT_EQ(diagnostics.error_count(), r.ok ? 0 : 1);
  if (!diagnostics.all().empty()) r.message = Diagnostics::one_line(diagnostics.all()[0]);
  return r;
}

// The 8-bit colour the screen shows at x, y.
Rgb8 shown(const Picture& p, int x, int y) {
  const int e = p.pixels[y * kW + x];
  return {io::level_6_to_8(p.palette[3 * e]), io::level_6_to_8(p.palette[3 * e + 1]),
          io::level_6_to_8(p.palette[3 * e + 2])};
}

bool near(const Rgb8& a, const Rgb8& b, int tolerance) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > tolerance) return false;
  return true;
}

// An upright image of four quadrants: red top left, green top right, blue bottom left, white
// bottom right. `at(x, y)` for each stored pixel of a `w` x `h` image.
constexpr std::array<Rgb8, 4> kQuadrants = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
Rgb8 quadrant(int x, int y, int w, int h) {
  return kQuadrants[(y * 2 / h) * 2 + x * 2 / w];
}

std::vector<std::uint8_t> samples(int w, int h, int components,
                                  const std::function<Rgb8(int, int)>& at) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb8 c = at(x, y);
      if (components == 1) out.push_back(c[1]);
      for (int k = 0; k < 3 && components >= 3; ++k) out.push_back(c[k]);
      if (components == 4) out.push_back(255);
    }
  return out;
}

// The screen's quadrants are the image's, each checked well inside.
void expect_quadrants(const Result& r, const std::string& what, int tolerance = 24) {
  ASSERT_TRUE(r.ok) << what << ": " << r.message;
  const Picture& p = r.picture->picture;
  for (int q = 0; q < 4; ++q) {
    const int x = q % 2 ? 3 * kW / 4 : kW / 4, y = q / 2 ? 3 * kH / 4 : kH / 4;
    const Rgb8 got = shown(p, x, y);
    EXPECT_TRUE(near(got, kQuadrants[q], tolerance))
        << what << " quadrant " << q << ": " << int(got[0]) << "," << int(got[1]) << ","
        << int(got[2]);
  }
}

TEST(PictureImport, EveryFormatAndKindComesInUpright) {
  const int w = 64, h = 48;  // 4:3: no crop
  const auto at = [&](int x, int y) { return quadrant(x, y, w, h); };
  const std::vector<std::uint8_t> rgb = samples(w, h, 3, at);
  // The same image as indices into four colours.
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      indices.push_back(static_cast<std::uint8_t>((y * 2 / h) * 2 + x * 2 / w));
  std::vector<Rgb8> four(kQuadrants.begin(), kQuadrants.end());
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"PNG RGB", testing::png_file(w, h, PNG_COLOR_TYPE_RGB, 8, rgb)},
      {"PNG indexed", testing::png_file(w, h, PNG_COLOR_TYPE_PALETTE, 2, indices, four)},
      {"PNG interlaced", testing::png_file(w, h, PNG_COLOR_TYPE_RGB, 8, rgb, {}, true)},
      {"JPEG baseline", testing::jpeg_file(w, h, 3, rgb)},
      {"JPEG progressive", testing::jpeg_file(w, h, 3, rgb, true)},
      {"GIF", testing::gif_file(w, h, 0, 0, w, h, indices, four)},
      {"GIF interlaced", testing::gif_file(w, h, 0, 0, w, h, indices, four, -1, true)},
      {"GIF of two frames", testing::gif_file(w, h, 0, 0, w, h, indices, four, -1, false, 2)},
  };
  for (const Case& c : cases) expect_quadrants(import(c.bytes), c.what);

  // A PCX of three planes of 8 bits, stored without run-length encoding.
  std::string pcx24(128, '\0');
  pcx24[0] = 0x0A, pcx24[1] = 5, pcx24[2] = 0, pcx24[3] = 8;
  pcx24[8] = static_cast<char>(w - 1), pcx24[10] = static_cast<char>(h - 1);
  pcx24[65] = 3, pcx24[66] = static_cast<char>(w);
  for (int y = 0; y < h; ++y)
    for (int k = 0; k < 3; ++k)
      for (int x = 0; x < w; ++x) pcx24 += static_cast<char>(rgb[(y * w + x) * 3 + k]);
  expect_quadrants(import(pcx24), "PCX 24-bit");
}

TEST(PictureImport, ExifOrientationTurnsTheRowsUpright) {
  // Upright 64x48; stored as the camera would, then tagged with the turn that undoes it.
  const int w = 64, h = 48;
  for (int o = 1; o <= 8; ++o) {
    const bool transposed = o >= 5;
    const int sw = transposed ? h : w, sh = transposed ? w : h;
    const auto stored = [&](int sx, int sy) {
      // Where the stored pixel shows once upright (the inverse of the tag's turn).
      int ux = sx, uy = sy;
      switch (o) {
        case 2:
          ux = sw - 1 - sx;
          break;
        case 3:
          ux = sw - 1 - sx, uy = sh - 1 - sy;
          break;
        case 4:
          uy = sh - 1 - sy;
          break;
        case 5:
          ux = sy, uy = sx;
          break;
        case 6:
          ux = sh - 1 - sy, uy = sx;
          break;
        case 7:
          ux = sh - 1 - sy, uy = sw - 1 - sx;
          break;
        case 8:
          ux = sy, uy = sw - 1 - sx;
          break;
        default:
          break;
      }
      return quadrant(ux, uy, w, h);
    };
    expect_quadrants(import(testing::jpeg_file(sw, sh, 3, samples(sw, sh, 3, stored), false, o)),
                     "orientation " + std::to_string(o));
  }
}

TEST(PictureImport, FitCropsFramesOrStretchesToTheScreen) {
  struct Case {
    int w, h;
    Fit fit;
    Focus focus;
    FitPlan want;
  };
  const Case cases[] = {
      // A 4:3 photo fills the 5:6 pixels of the screen exactly.
      {4032, 3024, Fit::cover, Focus::centre, {0, 0, 4032, 3024, 0, 0, 320, 200}},
      // 16:9 to 4:3: 1440 of the 1920 columns, from the middle or one side.
      {1920, 1080, Fit::cover, Focus::centre, {240, 0, 1440, 1080, 0, 0, 320, 200}},
      {1920, 1080, Fit::cover, Focus::left, {0, 0, 1440, 1080, 0, 0, 320, 200}},
      {1920, 1080, Fit::cover, Focus::right, {480, 0, 1440, 1080, 0, 0, 320, 200}},
      // A portrait photo keeps 3/4 of its width in height.
      {1000, 2000, Fit::cover, Focus::top, {0, 0, 1000, 750, 0, 0, 320, 200}},
      {1000, 2000, Fit::cover, Focus::bottom, {0, 1250, 1000, 750, 0, 0, 320, 200}},
      // Whole: 16:9 takes 150 of the 200 rows, bars above and below.
      {1920, 1080, Fit::contain, Focus::centre, {0, 0, 1920, 1080, 0, 25, 320, 150}},
      {1920, 1080, Fit::contain, Focus::top, {0, 0, 1920, 1080, 0, 0, 320, 150}},
      {1000, 2000, Fit::contain, Focus::centre, {0, 0, 1000, 2000, 100, 0, 120, 200}},
      {1920, 1080, Fit::stretch, Focus::centre, {0, 0, 1920, 1080, 0, 0, 320, 200}},
      // 320x200 is drawn for this screen, pixel for pixel, whatever the fit.
      {320, 200, Fit::contain, Focus::left, {0, 0, 320, 200, 0, 0, 320, 200}},
  };
  for (const Case& c : cases) {
    const FitPlan p = plan_fit(c.w, c.h, c.fit, c.focus);
    const std::array got = {p.crop_x, p.crop_y, p.crop_w, p.crop_h,
                            p.dest_x, p.dest_y, p.dest_w, p.dest_h};
    const std::array want = {c.want.crop_x, c.want.crop_y, c.want.crop_w, c.want.crop_h,
                             c.want.dest_x, c.want.dest_y, c.want.dest_w, c.want.dest_h};
    EXPECT_EQ(got, want) << c.w << "x" << c.h << " fit " << int(c.fit) << " focus " << int(c.focus);
  }
}

TEST(PictureImport, ScalingAveragesLightAndAlphaMeetsTheBackground) {
  // A checkerboard of black and white, stretched 640x400 to 320x200: each screen pixel is half the
  // light of white, sRGB 188 (DAC level 46), where averaging the sRGB values would give 128.
  std::vector<std::uint8_t> checker;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) checker.push_back((x + y) % 2 ? 255 : 0);
  PictureOptions stretch;
  stretch.fit = Fit::stretch;
  const Result r = import(testing::png_file(640, 400, PNG_COLOR_TYPE_GRAY, 8, checker), stretch);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.picture->report.way, PictureReport::Way::numbered);
  const Picture& p = r.picture->picture;
  for (const int e : {p.pixels[0], p.pixels[kPixelCount / 2 + 17]}) EXPECT_EQ(p.palette[3 * e], 46);

  // Contain: the bars take the background colour; alpha 0 shows it too, alpha 128 half of it.
  const int w = 80, h = 30;
  std::string rgba_png;
  {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t a = x < w / 2 ? 0 : 128;
        rows.insert(rows.end(), {255, 255, 255, a});
      }
    // libpng writes RGBA through the simplified interface.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, rows.data(), 0, nullptr));
    rgba_png.resize(size);
    ASSERT_TRUE(
        png_image_write_to_memory(&image, rgba_png.data(), &size, 0, rows.data(), 0, nullptr));
    rgba_png.resize(size);
  }
  PictureOptions contain;
  contain.fit = Fit::contain;
  contain.background = {0, 0, 255};
  const Result c = import(rgba_png, contain);
  ASSERT_TRUE(c.ok) << c.message;
  EXPECT_TRUE(c.picture->report.framed);
  const Picture& q = c.picture->picture;
  EXPECT_TRUE(near(shown(q, 5, 5), {0, 0, 255}, 0));        // a bar
  EXPECT_TRUE(near(shown(q, 40, kH / 2), {0, 0, 255}, 0));  // alpha 0
  // Alpha 128: half the light of white and half of blue: red and green 188, blue 255.
  EXPECT_TRUE(near(shown(q, 280, kH / 2), {186, 186, 255}, 6));
}

// A photo-like image: smooth gradients in every hue with a fixed grain.
std::vector<std::uint8_t> photo(int w, int h) {
  std::vector<std::uint8_t> out;
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 28) - 8;
      out.push_back(static_cast<std::uint8_t>(std::clamp(x * 255 / w + grain, 0, 255)));
      out.push_back(static_cast<std::uint8_t>(std::clamp(y * 255 / h + grain, 0, 255)));
      out.push_back(
          static_cast<std::uint8_t>(std::clamp(255 - (x + y) * 255 / (w + h) + grain, 0, 255)));
    }
  return out;
}

std::set<int> entries_used(const Picture& p) {
  return {p.pixels.begin(), p.pixels.end()};
}

TEST(PictureImport, ALargeJpegIsDecodedSmallerAndReportedAsItIs) {
  // 1600x1200 needs no more than 640x400 for the screen: libjpeg decodes it at 4/8. The note
  // gives the file's own size.
  const Result r = import(testing::jpeg_file(1600, 1200, 3, photo(1600, 1200)));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.picture->report.width, 1600);
  EXPECT_EQ(r.picture->report.height, 1200);
  EXPECT_EQ(describe(r.picture->report).rfind("1600\u00D71200 JPEG, scaled to 320\u00D7200, ", 0),
            0u)
      << describe(r.picture->report);
}

TEST(PictureImport, ColoursAndReservedEntriesAreKept) {
  const std::string png = testing::png_file(400, 300, PNG_COLOR_TYPE_RGB, 8, photo(400, 300));
  PictureOptions o;
  o.colours = 100;
  for (int i = 240; i <= 255; ++i) o.reserved.set(i);
  o.reserved.set(7);
  o.colour_ranges.push_back({200, 203, {{0, 0, 0}, {255, 255, 255}}});
  const Result r = import(png, o);
  ASSERT_TRUE(r.ok) << r.message;
  const Picture& p = r.picture->picture;
  const std::set<int> used = entries_used(p);
  EXPECT_LE(used.size(), 100u);
  EXPECT_GT(used.size(), 90u);
  for (const int e : used) EXPECT_TRUE(e != 7 && e < 200) << e;
  // The picture's own entries are the lowest free ones, darkest first.
  EXPECT_EQ(*used.begin(), 0);
  EXPECT_LE(p.palette[0] + p.palette[1] + p.palette[2],
            p.palette[300] + p.palette[301] + p.palette[302]);
  // Reserved entries are black; the colour range is a gradient from black to white.
  for (const int e : {7, 240, 255})
    EXPECT_EQ(p.palette[3 * e] + p.palette[3 * e + 1] + p.palette[3 * e + 2], 0) << e;
  EXPECT_EQ(p.palette[3 * 200], 0);
  EXPECT_EQ(p.palette[3 * 203], 63);
  EXPECT_GT(p.palette[3 * 201], 0);
  EXPECT_LT(p.palette[3 * 201], p.palette[3 * 202]);
  EXPECT_EQ(r.picture->report.reserved, 21);
  EXPECT_EQ(describe(r.picture->report), "400\u00D7300 PNG, scaled to 320\u00D7200, " +
                                             std::to_string(used.size()) +
                                             " colours (21 reserved), diffusion dither");
}

TEST(PictureImport, DitherKeepsTheToneOfAreasThePaletteCannotHold) {
  // A grey ramp across the screen given 4 colours: undithered, whole bands take one colour;
  // dithered at full strength, each column's average light follows the ramp.
  std::vector<std::uint8_t> ramp;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < 640; ++x) ramp.push_back(static_cast<std::uint8_t>(x * 255 / 639));
  const std::string png = testing::png_file(640, kH, PNG_COLOR_TYPE_GRAY, 8, ramp);
  const auto column_error = [&](DitherKind dither) {
    PictureOptions o;
    o.fit = Fit::stretch;
    o.colours = 4;
    o.dither = dither;
    o.dither_strength = 100;
    const Result r = import(png, o);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.picture->report.dither, dither);
    const Picture& p = r.picture->picture;
    EXPECT_LE(entries_used(p).size(), 4u);
    // Only the light between the palette's darkest and lightest colours can be kept.
    float darkest = 1, lightest = 0;
    for (const int e : entries_used(p)) {
      darkest = std::min(darkest, kLinearOf6[p.palette[3 * e]]);
      lightest = std::max(lightest, kLinearOf6[p.palette[3 * e]]);
    }
    double error = 0;
    int columns = 0;
    for (int x = 0; x < kW; ++x) {
      // The source's two columns under this one.
      const double want = (kLinearOf8[2 * x * 255 / 639] + kLinearOf8[(2 * x + 1) * 255 / 639]) / 2;
      if (want < darkest || want > lightest) continue;
      double light = 0;
      for (int y = 0; y < kH; ++y) light += kLinearOf8[shown(p, x, y)[0]];
      error += std::abs(light / kH - want);
      ++columns;
    }
    EXPECT_GT(columns, kW / 2);
    return error / columns;
  };
  const double none = column_error(DitherKind::none);
  const double ordered = column_error(DitherKind::ordered);
  const double diffusion = column_error(DitherKind::diffusion);
  EXPECT_LT(ordered, none * 0.5);
  EXPECT_LT(diffusion, none * 0.2);
}

TEST(PictureImport, APictureAsItIsKeepsItsIndicesUnlessItsEntriesAreTaken) {
  std::vector<Rgb8> palette;
  for (int i = 0; i < 256; ++i)
    palette.push_back({static_cast<std::uint8_t>(i), 40, static_cast<std::uint8_t>(255 - i)});
  std::vector<std::uint8_t> indices(kPixelCount);
  for (std::size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<std::uint8_t>(i % 320 / 2);  // 0-159
  const std::string png = testing::png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, 8, indices, palette);
  PictureOptions free_entries;
  for (int i = 200; i < 256; ++i) free_entries.reserved.set(i);
  free_entries.colour_ranges.push_back({250, 255, {{255, 0, 0}}});
  const Result kept = import(png, free_entries);
  ASSERT_TRUE(kept.ok) << kept.message;
  EXPECT_EQ(kept.picture->report.way, PictureReport::Way::as_is);
  EXPECT_TRUE(std::equal(indices.begin(), indices.end(), kept.picture->picture.pixels.begin()));
  EXPECT_EQ(kept.picture->picture.palette[3 * 210], io::level_8_to_6(210));  // the file's own
  EXPECT_EQ(kept.picture->picture.palette[3 * 252], 63);                     // the range's

  // Entries 100-109 taken: the 160 colours move to free entries, each colour kept exactly.
  PictureOptions taken;
  for (int i = 100; i < 110; ++i) taken.reserved.set(i);
  const Result moved = import(png, taken);
  ASSERT_TRUE(moved.ok) << moved.message;
  EXPECT_EQ(moved.picture->report.way, PictureReport::Way::numbered);
  const Picture& p = moved.picture->picture;
  for (std::size_t i = 0; i < kPixelCount; i += 7) {
    EXPECT_FALSE(p.pixels[i] >= 100 && p.pixels[i] < 110);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(p.palette[3 * p.pixels[i] + k], io::level_8_to_6(palette[indices[i]][k]));
  }
}

TEST(PictureImport, ACycleRangeTakesThePixelsOfItsHues) {
  // A sky of blues above green grass; the cycle's gradient runs through the sky's blues.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      if (y < 150)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(40 + y / 3),
                               static_cast<std::uint8_t>(80 + y / 2), 230});
      else
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(30 + x / 8),
                               static_cast<std::uint8_t>(140 + y / 6), 40});
    }
  PictureOptions o;
  o.cycles.push_back({{160, 175, {{40, 80, 230}, {90, 155, 230}}}, 10});
  const Result r = import(testing::png_file(400, 300, PNG_COLOR_TYPE_RGB, 8, rgb), o);
  ASSERT_TRUE(r.ok) << r.message;
  const Picture& p = r.picture->picture;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; x += 5) {
      const int e = p.pixels[y * kW + x];
      if (y < 95 || y > 105) {
        EXPECT_EQ(e >= 160 && e <= 175, y < 95) << x << "," << y << " " << e;
      }
    }
  EXPECT_GT(r.picture->report.cycling, 8);
  // The range's colours run from the first stop to the last.
  EXPECT_EQ(p.palette[3 * 160 + 2], io::level_8_to_6(230));
  EXPECT_LT(p.palette[3 * 160 + 1], p.palette[3 * 175 + 1]);
}

// FNV-1a of the picture: palette then pixels.
std::uint64_t hash_of(const Picture& p) {
  std::uint64_t h = 14695981039346656037ull;
  for (const std::uint8_t b : p.palette) h = (h ^ b) * 1099511628211ull;
  for (const std::uint8_t b : p.pixels) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(PictureImport, TheSameBytesInEveryBuild) {
  // The importer's float arithmetic is IEEE's, without fused operations: the release and the
  // sanitizer builds (and later the browser's) must all give these pictures exactly.
  const std::string png = testing::png_file(400, 300, PNG_COLOR_TYPE_RGB, 8, photo(400, 300));
  const std::string jpeg = testing::jpeg_file(400, 300, 3, photo(400, 300));
  struct Case {
    const char* what;
    const std::string* bytes;
    DitherKind dither;
    bool cycle;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"png diffusion", &png, DitherKind::diffusion, false, 0xf3a912c892f72730},
      {"png ordered", &png, DitherKind::ordered, false, 0xdb94186cbd87c8ce},
      {"png none", &png, DitherKind::none, false, 0x248a1b0838dbadf6},
      {"jpeg diffusion cycling", &jpeg, DitherKind::diffusion, true, 0x719bcf610fc7ecde},
  };
  for (const Case& c : cases) {
    PictureOptions o;
    o.dither = c.dither;
    for (int i = 240; i < 256; ++i) o.reserved.set(i);
    if (c.cycle) o.cycles.push_back({{160, 175, {{0, 255, 0}, {0, 0, 255}}}, 12});
    const Result r = import(*c.bytes, o);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(hash_of(r.picture->picture), c.hash)
        << c.what << std::hex << " 0x" << hash_of(r.picture->picture);
  }
}

TEST(PictureImport, ColourArithmeticIsExactAndTrue) {
  // The cube root and the tables from IEEE operations alone, against the library's functions.
  for (double x = 1e-9; x < 2; x *= 1.37)
    EXPECT_NEAR(cube_root(x), std::cbrt(x), std::cbrt(x) * 1e-15) << x;
  EXPECT_EQ(cube_root(0), 0);
  for (int v = 0; v < 256; ++v) {
    const double s = v / 255.0;
    const double want = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(kLinearOf8[v], want, 1e-6) << v;
    EXPECT_EQ(srgb8_of_linear(kLinearOf8[v]), v);
  }
  // Every DAC colour is the nearest DAC colour to itself.
  for (int c = 0; c < 64; c += 3) {
    const Rgb6 dac{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(63 - c),
                   static_cast<std::uint8_t>(c / 2)};
    EXPECT_EQ(nearest_dac_colour(oklab_of(dac)), dac) << c;
  }
}

// A 16x16 JPEG whose header then claims `w` x `h`.
std::string jpeg_claiming(int w, int h, bool progressive = false) {
  std::string j =
      testing::jpeg_file(16, 16, 3, std::vector<std::uint8_t>(16 * 16 * 3, 90), progressive);
  const std::size_t sof = j.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
  j[sof + 5] = static_cast<char>(h >> 8), j[sof + 6] = static_cast<char>(h);
  j[sof + 7] = static_cast<char>(w >> 8), j[sof + 8] = static_cast<char>(w);
  return j;
}

TEST(PictureImport, BombsDamageAndOtherFormatsAreRefusedInOneLine) {
  const std::vector<std::uint8_t> grey(64 * 48, 100);
  const std::string jpeg = testing::jpeg_file(
      64, 48, 3, samples(64, 48, 3, [](int x, int y) { return quadrant(x, y, 64, 48); }));
  std::vector<std::uint8_t> four(40 * 30);
  for (std::size_t i = 0; i < four.size(); ++i) four[i] = static_cast<std::uint8_t>(i % 4);
  const std::string gif = testing::gif_file(40, 30, 0, 0, 40, 30, four,
                                            {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  std::string gif_damaged = gif;
  gif_damaged[gif.size() / 2] ^= 0x5A;
  gif_damaged[gif.size() / 2 + 1] ^= 0x5A;
  const std::string big_gif_screen = [&] {
    std::string g = gif;
    g[6] = g[7] = g[8] = g[9] = '\xFF';  // a screen of 65535x65535
    return g;
  }();
  const std::vector<std::uint8_t> cmyk(16 * 16 * 4, 50);
  std::string png_bomb_interlaced = testing::png_file(
      4000, 3000, PNG_COLOR_TYPE_GRAY, 8, std::vector<std::uint8_t>(4000 * 3000), {}, true);
  struct Case {
    std::string bytes;
    const char* message;
    DecodeLimits limits = {};
  };
  const Case cases[] = {
      {jpeg_claiming(65535, 65535),
       "is 65535x65535 pixels (4295 megapixels); a picture may have at most 100 megapixels"},
      {jpeg_claiming(12000, 9000), "is 12000x9000 pixels (108 megapixels)"},
      // A progressive file holds every coefficient at once: 6000x6000 takes 103 MB.
      {jpeg_claiming(6000, 6000, true),
       "which this JPEG must decode whole",
       {.most_pixels = 100'000'000, .most_buffer_bytes = 64u << 20}},
      {png_bomb_interlaced,
       "which this PNG must decode whole: 45 MB",
       {.most_pixels = 100'000'000, .most_buffer_bytes = 32u << 20}},
      {big_gif_screen, "is 65535x65535 pixels"},
      {jpeg.substr(0, jpeg.size() * 2 / 3),
       "truncated: the JPEG data ends before the picture's last row"},
      {jpeg.substr(0, 300), "JPEG"},
      {testing::jpeg_file(16, 16, 4, cmyk),
       "is a CMYK JPEG (made for print), which Mode13 does not read"},
      {gif_damaged, "GIF"},
      {gif.substr(0, 20), "damaged GIF"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "is a WebP image, which Mode13 does not read"},
      {std::string("BM\x36\0\0\0\0\0", 8), "is a BMP image, which Mode13 does not read"},
      {"Dear diary,\nI took a picture.\n", "is a text file, not a picture"},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>",
       "is an SVG drawing, which Mode13 does not read"},
      {std::string("\x00\x01\x02\x03\xF0\xF1", 6), "is no picture format Mode13 knows"},
  };
  for (const Case& c : cases) {
    PictureOptions o;
    o.limits = c.limits;
    const Result r = import(c.bytes, o);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.message << "\n" << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
    // Never the library's own words.
    for (const char* theirs : {"Corrupt JPEG", "Premature end", "Bogus", "libjpeg", "GIF-LIB"})
      EXPECT_EQ(r.message.find(theirs), std::string::npos) << r.message;
  }
}

TEST(PictureImport, ExifOrientationIsReadWithinItsBytes) {
  const auto exif = [](std::string s) {
    return exif_orientation({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  const std::string entry_mm("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
  const std::string entry_ii("\x12\x01\x03\0\x01\0\0\0\x08\0\0\0", 12);
  EXPECT_EQ(exif(std::string("MM\0\x2A\0\0\0\x08\0\x01", 10) + entry_mm), 6);
  EXPECT_EQ(exif(std::string("II\x2A\0\x08\0\0\0\x01\0", 10) + entry_ii), 8);
  // Cut short, pointing outside, of another type or value, of no byte order: as stored.
  EXPECT_EQ(exif(std::string("MM\0\x2A\0\0\0\x08\0\x01", 10) + entry_mm.substr(0, 11)), 1);
  EXPECT_EQ(exif(std::string("MM\0\x2A\xFF\xFF\xFF\xF0\0\x01", 10) + entry_mm), 1);
  EXPECT_EQ(exif(std::string("MM\0\x2A\0\0\0\x08\xFF\xFF", 10) + entry_mm), 6);
  EXPECT_EQ(exif(std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x04\0\0\0\x01\0\x06\0\0", 22)), 1);
  EXPECT_EQ(exif(std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x09\0\0", 22)), 1);
  EXPECT_EQ(exif(std::string("XX\0\x2A\0\0\0\x08\0\x01", 10) + entry_mm), 1);
  EXPECT_EQ(exif(""), 1);
}

}  // namespace
}  // namespace mode13::authoring
