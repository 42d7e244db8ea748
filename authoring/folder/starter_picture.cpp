// The starter show's picture, drawn in code: a striped sun over a grid floor under a dusky sky.
// Everything is integer arithmetic, so the picture is the same byte for byte on every machine.

#include <array>
#include <cstdint>

#include "authoring/folder/starter.hpp"

namespace mode13::authoring {

namespace {

struct Rgb {
  int r, g, b;  // 6-bit levels
};

constexpr int kHorizon = kStarterHorizonRow;
constexpr int kSunX = 160, kSunY = 100, kSunRadius = 62;
constexpr int kStarCount = 110;

void set(Palette& p, int index, Rgb c) {
  p[3 * index] = static_cast<std::uint8_t>(c.r);
  p[3 * index + 1] = static_cast<std::uint8_t>(c.g);
  p[3 * index + 2] = static_cast<std::uint8_t>(c.b);
}

Rgb mix(Rgb a, Rgb b, int t, int of) {
  return {a.r + (b.r - a.r) * t / of, a.g + (b.g - a.g) * t / of, a.b + (b.b - a.b) * t / of};
}

// A gradient through `keys`, spread over `count` entries from `first` on.
template <std::size_t N>
void gradient(Palette& p, int first, int count, const std::array<Rgb, N>& keys) {
  const int spans = static_cast<int>(N) - 1;
  for (int i = 0; i < count; ++i) {
    const int at = i * spans * 64 / (count - 1);  // position in 64ths of a span
    const int span = at / 64 < spans ? at / 64 : spans - 1;
    set(p, first + i, mix(keys[span], keys[span + 1], at - span * 64, 64));
  }
}

int isqrt(int v) {
  int r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

}  // namespace

Picture starter_picture() {
  Picture pic{};
  Palette& p = pic.palette;
  gradient(p, kStarterSkyFirst, 64,
           std::array<Rgb, 4>{{{2, 1, 10}, {14, 4, 28}, {40, 10, 34}, {63, 34, 22}}});
  gradient(p, kStarterFloorFirst, 16, std::array<Rgb, 2>{{{4, 1, 10}, {12, 3, 22}}});
  gradient(p, kStarterGridFirst, 16, std::array<Rgb, 2>{{{30, 6, 36}, {16, 56, 63}}});
  // The sun's rings: a gradient there and back, so that rotating it never jumps.
  for (int k = 0; k < 16; ++k)
    set(p, kStarterSunFirst + k, mix({63, 62, 24}, {62, 14, 26}, k < 8 ? k : 16 - k, 8));
  gradient(p, kStarterTextFirst, kStarterTextCount,
           std::array<Rgb, 4>{{{63, 63, 63}, {24, 58, 63}, {30, 30, 63}, {63, 24, 56}}});
  gradient(p, kStarterStarFirst, 6, std::array<Rgb, 2>{{{24, 24, 36}, {63, 63, 63}}});

  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::uint8_t colour;
      if (y < kHorizon) {
        colour = static_cast<std::uint8_t>(kStarterSkyFirst + y * 64 / kHorizon);
        const int dx = x - kSunX, dy = y - kSunY;
        const int d2 = dx * dx + dy * dy;
        // Its lower part is cut by stripes that widen toward the horizon.
        const int below = dy + 24;
        const bool stripe = below > 0 && below % 10 < below / 9;
        if (d2 < kSunRadius * kSunRadius && !stripe)
          colour = static_cast<std::uint8_t>(kStarterSunFirst + isqrt(d2) / 4 % 16);
      } else {
        const int row = y - kHorizon;
        const int depth = 4096 / (row + 6);  // distance of the floor row
        const int next = 4096 / (row + 7);   // and of the row below it
        const int shade = row * 16 / (kScreenHeight - kHorizon);
        const int across = (x - kSunX) * depth / 16;  // floor position under the pixel
        const bool line = depth / 96 != next / 96 || (across % 256 + 256) % 256 < 12;
        colour = static_cast<std::uint8_t>((line ? kStarterGridFirst : kStarterFloorFirst) + shade);
      }
      pic.pixels[y * kScreenWidth + x] = colour;
    }
  }
  // Stars in the upper sky, placed by a linear congruential sequence.
  std::uint32_t seed = 13;
  for (int i = 0; i < kStarCount; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>(seed >> 8) % kScreenWidth;
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>(seed >> 8) % (kHorizon - 40);
    std::uint8_t& pixel = pic.pixels[y * kScreenWidth + x];
    if (pixel < kStarterSunFirst) pixel = static_cast<std::uint8_t>(kStarterStarFirst + i % 6);
  }
  return pic;
}

}  // namespace mode13::authoring
