// The sea: a gradient from the horizon's glow to the dark front, the city mirrored in it with
// rows shifted by ripples. The neon's reflections use the shimmer range, laid out so that
// rotating it toward the higher index sends the light rolling toward the viewer.
#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13::tour {

namespace {

constexpr int kSeaRows = kScreenHeight - kHorizonRow;

// What the water at (x, y) mirrors: the pixel of the row as far above the horizon as y lies
// below it, shifted sideways by the ripple of its row.
Layer mirrored(const Scene& s, int x, int y, int& shift) {
  const int depth = y - kHorizonRow;
  const int amplitude = 1 + depth / 14;
  shift = (art::isin(depth * 97 + art::value_noise(0, depth * 8, 16, 31)) * amplitude) >> 14;
  const int mx = x + shift, my = 2 * kHorizonRow - 1 - y;
  if (mx < 0 || mx >= kScreenWidth || my < 0) return Layer::kSky;
  // Neon light spreads a little sideways on the water.
  for (int dx = -1; dx <= 1; ++dx) {
    const int nx = mx + dx;
    if (nx >= 0 && nx < kScreenWidth && s.at(nx, my) == Layer::kNeon) return Layer::kNeon;
  }
  return s.at(mx, my);
}

}  // namespace

void draw_sea(Scene& s) {
  for (int y = kHorizonRow; y < kScreenHeight; ++y) {
    const int depth = y - kHorizonRow;
    for (int x = 0; x < kScreenWidth; ++x) {
      // Towards the front the reflection breaks up into pieces between the waves.
      const bool broken = art::value_noise(x, depth * 24, 24, 9) < depth * 3 - 20;
      const int level64 = depth * (kWater.count - 1) * 64 / (kSeaRows - 1);
      int colour =
          kWater.first + art::clamp_int(art::dither_level(level64, x, y), 0, kWater.count - 1);
      int shift = 0;
      switch (mirrored(s, x, y, shift)) {
        case Layer::kCity:
          if (!broken) colour = kCityReflection.first;
          break;
        case Layer::kWindow:
          colour = broken || depth % 3 == 2 ? kCityReflection.first : kCityReflection.first + 1;
          break;
        case Layer::kNeon:
          if (!broken || depth % 2 == 0)
            colour = kShimmer.first + (depth + shift + kShimmer.count) % kShimmer.count;
          break;
        case Layer::kSky:
        case Layer::kPlanet:
          break;
      }
      s.canvas.set(x, y, colour);
    }
  }
}

}  // namespace mode13::tour
