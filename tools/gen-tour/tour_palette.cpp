// The tour picture's colours, 6-bit levels as the adapter holds them. Every cycled range is a
// loop (its last colour leads back into its first), so a rotation never shows a seam.
#include "tools/gen-tour/tour_palette.hpp"

#include <vector>

namespace mode13::tour {

namespace {

using art::ColourKey;
using art::Rgb;

// A loop through `colours`, spread evenly over the range and closing back on the first colour.
void fill_loop(art::Palette& p, Range range, const std::vector<Rgb>& colours) {
  std::vector<ColourKey> keys;
  const int n = static_cast<int>(colours.size());
  for (int k = 0; k <= n; ++k)
    keys.push_back({k * range.count, colours[static_cast<std::size_t>(k % n)]});
  // Sample count + 1 points over the closed loop and drop the last, which repeats the first.
  for (int i = 0; i < range.count; ++i) p.set(range.first + i, art::sample_keys(keys, i * n, 1));
}

void fill(art::Palette& p, Range range, const std::vector<ColourKey>& keys) {
  p.fill_ramp(range.first, range.count, keys);
}

// The colour wheel at `hue` (0-1535: red, yellow, green, cyan, blue, magenta), fully bright
// and saturated but for a little white, so that no text colour is too dark on the night sky.
Rgb wheel(int hue) {
  const int sector = hue / 256;
  const int t = hue % 256 * 63 / 255;
  Rgb c{};
  switch (sector) {
    case 0:
      c = {63, t, 0};
      break;
    case 1:
      c = {63 - t, 63, 0};
      break;
    case 2:
      c = {0, 63, t};
      break;
    case 3:
      c = {0, 63 - t, 63};
      break;
    case 4:
      c = {t, 0, 63};
      break;
    default:
      c = {63, 0, 63 - t};
      break;
  }
  return art::mix(c, {63, 63, 63}, 40);
}

}  // namespace

art::Palette tour_palette() {
  art::Palette p;
  p.set(0, {0, 0, 0});
  fill(p, kSky,
       {{0, {1, 1, 7}},
        {4, {3, 2, 14}},
        {8, {9, 4, 24}},
        {11, {20, 6, 32}},
        {13, {34, 9, 38}},
        {15, {52, 20, 40}}});
  // Stars: dim, swelling to white and fading again.
  fill_loop(p, kStars,
            {{12, 13, 20}, {18, 20, 28}, {32, 34, 44}, {63, 63, 63}, {32, 34, 44}, {18, 20, 28}});
  // The planet's two cloud belts, each from the night side to full light.
  fill(p, {kPlanet.first, 8}, {{0, {5, 3, 14}}, {3, {26, 16, 28}}, {7, {62, 50, 38}}});
  fill(p, {kPlanet.first + 8, 8}, {{0, {4, 2, 12}}, {3, {22, 11, 22}}, {7, {56, 32, 24}}});
  fill(p, kRing, {{0, {48, 42, 40}}, {3, {12, 9, 20}}});
  p.set(kFarCity.first, {8, 5, 19});
  p.set(kFarCity.first + 1, {24, 17, 30});
  p.set(kNearCity.first, {5, 3, 12});        // face
  p.set(kNearCity.first + 1, {2, 1, 7});     // side
  p.set(kNearCity.first + 2, {58, 46, 22});  // warm window
  p.set(kNearCity.first + 3, {30, 48, 56});  // cool window
  p.set(kNearCity.first + 4, {10, 8, 18});   // dark window
  p.set(kNearCity.first + 5, {17, 10, 30});  // roof edge
  fill_loop(p, kTowerNeon, {{63, 18, 46}, {44, 16, 63}, {18, 52, 63}, {44, 16, 63}});
  fill_loop(p, kSign, {{63, 58, 24}, {63, 34, 10}, {63, 14, 40}, {63, 34, 10}});
  fill(p, kSignGlow, {{0, {34, 10, 30}}, {1, {16, 5, 22}}});
  p.set(kBeacons.first, {63, 12, 8});
  for (int i = 1; i < kBeacons.count; ++i) p.set(kBeacons.first + i, {16, 3, 6});
  fill(p, kWater, {{0, {30, 10, 32}}, {4, {14, 5, 26}}, {10, {4, 2, 14}}, {15, {1, 1, 6}}});
  p.set(kCityReflection.first, {3, 2, 10});
  p.set(kCityReflection.first + 1, {34, 26, 20});
  fill_loop(p, kShimmer, {{8, 4, 20}, {54, 16, 46}, {8, 4, 20}, {20, 44, 58}});
  fill(p, kTextRows,
       {{0, {63, 63, 63}},
        {5, {63, 60, 36}},
        {10, {63, 50, 12}},
        {14, {63, 32, 6}},
        {19, {63, 14, 36}},
        {24, {54, 12, 56}},
        {28, {38, 16, 63}},
        {31, {26, 18, 56}}});
  for (int i = 0; i < kTextRainbow.count; ++i)
    p.set(kTextRainbow.first + i, wheel(i * 1536 / kTextRainbow.count));
  fill(p, kTextGlow,
       {{0, {63, 63, 63}}, {5, {36, 63, 63}}, {11, {20, 36, 63}}, {18, {40, 14, 58}}});
  const Rgb solids[] = {{63, 63, 63}, {63, 22, 48}, {20, 58, 63},
                        {63, 58, 18}, {36, 63, 20}, {63, 38, 10}};
  for (int i = 0; i < kTextSolid.count; ++i) p.set(kTextSolid.first + i, solids[i]);
  return p;
}

}  // namespace mode13::tour
