// The GIF writer's frames as a viewer decodes them: each one exactly the picture it was given,
// whatever its changed pixels need of the colour table, while the pixels that look the same are
// left transparent over the frame before.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "io/gif_writer.hpp"
#include "support/gif_file.hpp"
#include "support/process.hpp"

namespace mode13::io {
namespace {

constexpr int kWidth = 32, kHeight = 16;
constexpr int kPixels = kWidth * kHeight;
constexpr std::uint64_t kFrameNs = 100'000'000;  // 10 hundredths a frame

using Palette = std::array<std::uint8_t, 768>;
using Pixels = std::vector<std::uint8_t>;

struct Picture {
  Pixels pixels;
  Palette palette;
  int colours = 256;
};

// 256 different colours.
Palette distinct_palette() {
  Palette p{};
  for (int i = 0; i < 256; ++i) {
    p[i * 3] = static_cast<std::uint8_t>(i);
    p[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
    p[i * 3 + 2] = static_cast<std::uint8_t>(i * 7);
  }
  return p;
}

Pixels pixels_by_position(const std::function<int(int)>& index) {
  Pixels p(kPixels);
  for (int j = 0; j < kPixels; ++j) p[j] = static_cast<std::uint8_t>(index(j));
  return p;
}

std::vector<testing::Rgb> colours_of(const Picture& picture) {
  std::vector<testing::Rgb> rgb;
  for (const std::uint8_t i : picture.pixels)
    rgb.push_back(testing::Rgb{picture.palette[i * 3]} << 16 |
                  testing::Rgb{picture.palette[i * 3 + 1]} << 8 | picture.palette[i * 3 + 2]);
  return rgb;
}

struct Case {
  const char* name;
  std::vector<Picture> frames;
  std::size_t images;       // frames that look different from the one before
  bool second_transparent;  // whether the second image leaves pixels transparent
};

std::vector<Case> cases() {
  const Palette distinct = distinct_palette();
  Palette black_first = distinct;
  std::fill_n(black_first.begin(), 3, 0);
  Palette one_changed = distinct;
  one_changed[5 * 3 + 2] ^= 0x80;
  Palette twins = distinct;  // entry 9 looks like entry 3
  std::copy_n(twins.begin() + 3 * 3, 3, twins.begin() + 9 * 3);
  const Pixels by_eight = pixels_by_position([](int j) { return j % 8; });
  const auto twin_of_3 = [](int j) { return j % 8 == 3 ? 9 : j % 8; };
  return {
      // The changed pixels (every second one) need 255 colours; the unchanged ones between them
      // need the 256th entry of the table to be transparent.
      {"changes need all colours but one",
       {{pixels_by_position([](int j) { return j % 2 ? 255 : (j / 2) % 255 + 1; }), distinct},
        {pixels_by_position([](int j) { return j % 2 ? 255 : (j / 2) % 255; }), distinct}},
       2,
       true},
      // Every one of the 256 colours changes somewhere: no index is free, the frame is whole.
      {"changes need every colour",
       {{pixels_by_position([](int j) { return j % 2 ? 7 : (j / 2 + 1) % 256; }), distinct},
        {pixels_by_position([](int j) { return j % 2 ? 7 : j / 2; }), distinct}},
       2,
       false},
      // The same index in a new colour changes; an index that looks the same as before does not.
      {"a colour changes under its index",
       {{by_eight, distinct}, {by_eight, one_changed}},
       2,
       true},
      {"an index changes to a twin colour",
       {{by_eight, twins},
        {pixels_by_position(twin_of_3), twins},
        {pixels_by_position([&](int j) { return j == 40 || j == 45 ? 100 : twin_of_3(j); }),
         twins}},
       2,
       true},
      // The first frame is drawn whole, its black pixels as well.
      {"a black first frame",
       {{Pixels(kPixels, 0), black_first},
        {pixels_by_position([](int j) { return j < 64 ? 1 : 0; }), black_first}},
       2,
       false},
      // Sixteen text colours, every one of them changing: the table grows to 32 entries for
      // the transparent one.
      {"all sixteen text colours change",
       {{pixels_by_position([](int j) { return (j / 3 + 1) % 16; }), distinct, 16},
        {pixels_by_position([](int j) { return j % 3 ? (j / 3 + 1) % 16 : (j / 3) % 16; }),
         distinct, 16}},
       2,
       true},
  };
}

TEST(GifWriter, EveryFrameDecodesToItsPictureWithUnchangedPixelsTransparent) {
  for (const Case& c : cases()) {
    testing::TempDir dir;
    const std::string path = dir / "t.gif";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    {
      GifWriter gif(f, kWidth, kHeight, 0);
      for (std::size_t k = 0; k < c.frames.size(); ++k) {
        const Picture& p = c.frames[k];
        gif.add(p.pixels, p.palette, p.colours, k * kFrameNs);
      }
      gif.finish(c.frames.size() * kFrameNs);
    }
    std::fclose(f);
    const testing::ShownGif shown = testing::decode_gif(path);
    ASSERT_EQ(shown.error, "") << c.name;
    ASSERT_EQ(shown.images.size(), c.images) << c.name;
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
      const int hundredth = static_cast<int>(k * 10);
      const auto at =
          std::prev(std::upper_bound(shown.frames.begin(), shown.frames.end(), hundredth,
                                     [](int h, const auto& s) { return h < s.first; }));
      EXPECT_EQ(at->second, colours_of(c.frames[k])) << c.name << ", frame " << k;
    }
    const auto& second = shown.images[1];
    EXPECT_EQ(second.transparent_pixels > 0, c.second_transparent) << c.name;
    // A transparent index is an entry of the table, and a table is a power of two.
    EXPECT_LT(second.transparent, second.colours) << c.name;
    EXPECT_EQ(second.colours & (second.colours - 1), 0) << c.name;
  }
}

}  // namespace
}  // namespace mode13::io
