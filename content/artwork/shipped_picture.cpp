// A moonlit mountain lake at dusk.
//
// The sky fades from deep navy to a rose and amber afterglow behind three ranges of mountains;
// a large full moon with a soft halo hangs over the right side, stars fill the upper sky, and
// the lake mirrors sky and mountains with rippled reflections. The moon's glitter path on the
// water uses the colour-cycled range, so rotating it sends swells of light rolling toward the
// viewer.
#include "content/artwork/shipped_picture.hpp"

#include <initializer_list>
#include <optional>
#include <vector>

#include "content/artwork/drawing.hpp"

namespace mode13 {

namespace {

using art::ColourKey;
using art::Rgb;

// Palette layout. The counts add up to the 111 indices the picture uses.
constexpr int kShadow = 0;  // deepest silhouette colour, also the closing screen colour
constexpr int kSkyFirst = 1;
constexpr int kSkyCount = 32;
constexpr int kStarFirst = kSkyFirst + kSkyCount;
constexpr int kStarCount = 4;
constexpr int kMoonFirst = kStarFirst + kStarCount;
constexpr int kMoonCount = 11;
constexpr int kHaloFirst = kMoonFirst + kMoonCount;
constexpr int kHaloRamps = 3;  // ramps anchored on the sky above, beside and below the moon
constexpr int kHaloSteps = 5;  // glow levels per ramp
constexpr int kHaloCount = kHaloRamps * kHaloSteps;
constexpr int kFarFirst = kHaloFirst + kHaloCount;
constexpr int kFarCount = 4;
constexpr int kMidFirst = kFarFirst + kFarCount;
constexpr int kMidCount = 4;  // three shades plus a moonlit rim
constexpr int kNearFirst = kMidFirst + kMidCount;
constexpr int kNearCount = 3;  // two shades plus a moonlit rim
constexpr int kShoreRim = kNearFirst + kNearCount;
constexpr int kWaterFirst = kShoreRim + 1;
constexpr int kWaterCount = 16;
constexpr int kReflectFirst = kWaterFirst + kWaterCount;
constexpr int kReflectCount = 4;  // mirrored far range (hazy foot, body), middle and near
constexpr int kGlitterFirst = kShippedCycleFirst;
constexpr int kGlitterCount = kShippedCycleLast - kShippedCycleFirst + 1;

static_assert(kReflectFirst + kReflectCount <= kGlitterFirst, "static ranges overlap the cycle");
static_assert(1 + kSkyCount + kStarCount + kMoonCount + kHaloCount + kFarCount + kMidCount +
                      kNearCount + 1 + kWaterCount + kReflectCount + kGlitterCount ==
                  111,
              "the picture is designed around exactly 111 colours");

// Scene geometry, in pixels.
constexpr int kWaterTop =
    136;  // first lake row; sky row kWaterTop - d mirrors to kWaterTop + d - 1
constexpr int kMoonX = 228;
constexpr int kMoonY = 44;
constexpr int kMoonRadius = 20;  // in rows; horizontally it spans 6/5 as many pixels
constexpr int kHaloReach = 22;   // rows of glow beyond the moon's edge
constexpr int kHaloTopRow = kMoonY - kMoonRadius - kHaloReach;
constexpr int kHaloBottomRow = kMoonY + kMoonRadius + kHaloReach;
constexpr int kSunsetX = 78;  // where the afterglow is strongest
// The water ramp mirrors sky levels kWaterSkyFrom .. kWaterSkyFrom + kWaterSkySpan.
constexpr int kWaterSkyFrom = 10;
constexpr int kWaterSkySpan = 20;

// What covers each pixel above the water, so the lake knows what to mirror.
enum class Layer : std::uint8_t { kSky, kFar, kMid, kNear };

struct Scene {
  art::Canvas canvas;
  art::Palette palette;
  std::array<Layer, kScreenWidth * kScreenHeight> layer{};
};

// ----- Palette -----

// Sky brightness level in 1/64 steps along the sky ramp for a row, ignoring the afterglow.
// The upper sky changes slowly (so the moon's halo sits on an even colour) and the lower sky
// runs quickly through violet and rose toward the horizon.
int sky_row_level64(int y) {
  constexpr int kTopLevel = 0;
  constexpr int kBend = 88;  // row where the slow upper gradient hands over
  constexpr int kBendLevel = 10;
  constexpr int kLow = 130;  // row where the gradient, without afterglow, tops out
  constexpr int kLowLevel = kSkyCount - 4;
  if (y <= kBend) return kTopLevel * 64 + y * (kBendLevel - kTopLevel) * 64 / kBend;
  const int t = art::clamp_int(y - kBend, 0, kLow - kBend);
  return kBendLevel * 64 + t * (kLowLevel - kBendLevel) * 64 / (kLow - kBend);
}

const std::vector<ColourKey>& sky_keys() {
  // Positions are sky levels 0..kSkyCount-1: navy night, indigo, violet, rose, amber.
  static const std::vector<ColourKey> keys = {
      {0, {0, 1, 6}},     {5, {1, 2, 10}},    {10, {4, 4, 17}},   {14, {7, 6, 23}},
      {18, {14, 8, 29}},  {21, {22, 10, 32}}, {24, {33, 13, 33}}, {27, {45, 18, 31}},
      {29, {54, 25, 28}}, {30, {60, 34, 25}}, {31, {63, 44, 28}},
  };
  return keys;
}

Rgb sky_colour_at_level(int level64) {
  return art::sample_keys(sky_keys(), level64, 64);
}

void build_palette(art::Palette& p) {
  p.set(kShadow, {1, 1, 4});
  p.fill_ramp(kSkyFirst, kSkyCount, sky_keys());
  p.fill_ramp(kStarFirst, kStarCount, {{0, {18, 18, 30}}, {1, {32, 32, 44}}, {3, {63, 63, 63}}});
  p.fill_ramp(kMoonFirst, kMoonCount,
              {{0, {34, 33, 38}}, {5, {48, 47, 48}}, {9, {58, 57, 53}}, {11, {63, 63, 58}}});

  // Each halo ramp blends the sky at its anchor row toward a cool glow just dimmer than the
  // moon; dithering between neighbouring ramps by row follows the sky's gradient behind it.
  // Weights grow quadratically so the faint outer levels stay close to the sky.
  const Rgb glow = {34, 34, 46};
  for (int ramp = 0; ramp < kHaloRamps; ++ramp) {
    const int anchor = kHaloTopRow + ramp * (kHaloBottomRow - kHaloTopRow) / (kHaloRamps - 1);
    const Rgb base =
        sky_colour_at_level(sky_row_level64(art::clamp_int(anchor, 0, kScreenHeight - 1)));
    for (int k = 1; k <= kHaloSteps; ++k) {
      p.set(kHaloFirst + ramp * kHaloSteps + k - 1,
            art::mix(base, glow, k * k * 256 / (kHaloSteps * kHaloSteps)));
    }
  }

  p.fill_ramp(kFarFirst, kFarCount - 1, {{0, {17, 9, 26}}, {2, {24, 12, 30}}});
  p.set(kFarFirst + kFarCount - 1, {27, 18, 36});
  p.fill_ramp(kMidFirst, kMidCount - 1, {{0, {8, 5, 17}}, {2, {12, 7, 21}}});
  p.set(kMidFirst + kMidCount - 1, {19, 15, 30});
  p.fill_ramp(kNearFirst, kNearCount - 1, {{0, {3, 2, 9}}, {1, {5, 4, 12}}});
  p.set(kNearFirst + kNearCount - 1, {11, 10, 22});
  p.set(kShoreRim, {8, 8, 18});

  // Water mirrors the lower sky, a little darker and bluer.
  for (int k = 0; k < kWaterCount; ++k) {
    const int level64 = kWaterSkyFrom * 64 + k * (kWaterSkySpan * 64) / (kWaterCount - 1);
    const Rgb sky = sky_colour_at_level(level64);
    p.set(kWaterFirst + k, {sky.r * 13 / 16, sky.g * 13 / 16, sky.b * 14 / 16 + 2});
  }
  p.set(kReflectFirst + 0, {15, 8, 24});
  p.set(kReflectFirst + 1, {12, 7, 21});
  p.set(kReflectFirst + 2, {6, 4, 14});
  p.set(kReflectFirst + 3, {3, 2, 9});

  // The glitter colours form one smooth cycle: a moonlit base with a single bright swell, so
  // rotating them has no seam.
  const Rgb base = {22, 22, 34};
  const Rgb bright = {63, 62, 56};
  for (int k = 0; k < kGlitterCount; ++k) {
    const int c = art::icos(k * art::kFullTurn / kGlitterCount);  // Q14, peak at k = 0
    const int w = (c + art::kTrigOne) / 128;                      // 0..256
    p.set(kGlitterFirst + k, art::mix(base, bright, w * w / 256));
  }
}

// ----- Sky -----

// Strength 0..256 of a faint, cloudy Milky Way band running up from the left toward the top.
int milky_way(int x, int y) {
  // Signed distance from the line through (kBandX, kBandY) with direction (2, -1), in pixels
  // (the direction's length is sqrt(5), about 2236 / 1000).
  constexpr int kBandX = 0;
  constexpr int kBandY = 92;
  constexpr int kBandHalf = 30;
  const int across = ((x - kBandX) + (y - kBandY) * 2) * 1000 / 2236;
  const int off = across < 0 ? -across : across;
  if (off >= kBandHalf) return 0;
  const int profile = 256 - off * off * 256 / (kBandHalf * kBandHalf);
  const int clouds = art::value_noise(x, y, 14, 0x3117Bu) + art::value_noise(x, y, 5, 0x77Au) / 2;
  const int texture = art::clamp_int((clouds - 110) * 2, 0, 256);
  return profile * texture / 256;
}

// Sky level including the afterglow, which brightens the lower sky around kSunsetX, and the
// Milky Way.
int sky_level64(int x, int y) {
  const int top = kSkyCount - 1;
  int level = sky_row_level64(y);
  const int dx = x - kSunsetX;
  const int spread = 150;
  const int across = art::clamp_int(256 - dx * dx * 256 / (spread * spread), 0, 256);
  const int down = art::clamp_int((y - 60) * 256 / (kWaterTop - 60), 0, 256);
  level += 4 * 64 * across / 256 * down / 256 * down / 256;
  level += milky_way(x, y) * 150 / 256;
  return art::clamp_int(level, 0, top * 64);
}

int sky_index(int level64, int x, int y) {
  return kSkyFirst + art::clamp_int(art::dither_level(level64, x, y), 0, kSkyCount - 1);
}

// Distance from the moon centre in 1/16 row units, measured as seen on screen (pixels 5:6).
int moon_distance16(int x, int y) {
  const std::int64_t dx = static_cast<std::int64_t>(x - kMoonX) * 5 * 16;
  const std::int64_t dy = static_cast<std::int64_t>(y - kMoonY) * 6 * 16;
  return static_cast<int>(art::isqrt(static_cast<std::uint64_t>(dx * dx + dy * dy)) / 6);
}

void draw_sky(Scene& s) {
  for (int y = 0; y < kWaterTop; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) s.canvas.set(x, y, sky_index(sky_level64(x, y), x, y));
  }
}

void draw_stars(Scene& s) {
  art::XorShift32 rng(0x5EED57A2u);
  for (int i = 0; i < 420; ++i) {
    const int x = rng.below(kScreenWidth);
    const int y = rng.below(118);
    const int brightness = rng.below(256);
    // Fewer stars lower down, where the afterglow washes them out.
    if (rng.below(118) < y * 3 / 2) continue;
    if (sky_level64(x, y) > 11 * 64) continue;
    if (moon_distance16(x, y) < (kMoonRadius + 16) * 16) continue;
    int level = brightness < 150 ? 0 : (brightness < 215 ? 1 : (brightness < 248 ? 2 : 3));
    if (y > 70 && level > 0) --level;
    s.canvas.set(x, y, kStarFirst + level);
    if (level == 3) {
      // The brightest stars get a small cross of dimmer light.
      s.canvas.set(x - 1, y, kStarFirst + 1);
      s.canvas.set(x + 1, y, kStarFirst + 1);
      s.canvas.set(x, y - 1, kStarFirst + 0);
      s.canvas.set(x, y + 1, kStarFirst + 0);
    }
  }
  // A dust of faint stars thickens the Milky Way.
  for (int i = 0; i < 700; ++i) {
    const int x = rng.below(kScreenWidth);
    const int y = rng.below(100);
    if (rng.below(256) >= milky_way(x, y)) continue;
    if (moon_distance16(x, y) < (kMoonRadius + 16) * 16) continue;
    s.canvas.set(x, y, kStarFirst + (rng.below(8) == 0 ? 1 : 0));
  }
}

void draw_moon(Scene& s) {
  const int radius16 = kMoonRadius * 16;
  const int halo16 = kHaloReach * 16;
  for (int y = 0; y < kWaterTop; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int d = moon_distance16(x, y);
      if (d >= radius16 + halo16) continue;
      const int coverage = art::clamp_int((radius16 - d) * 4, 0, 64);
      if (art::dither_level(coverage, x, y) > 0) {
        // Limb darkening: brightness follows the cosine of the view angle on the sphere.
        const std::int64_t r2 = static_cast<std::int64_t>(radius16) * radius16;
        const std::int64_t in = r2 - static_cast<std::int64_t>(d) * d;
        const int mu = static_cast<int>(
            art::isqrt(static_cast<std::uint64_t>((in > 0 ? in : 0) * 65536 / r2)));  // 0..256
        int b = 150 + mu * 106 / 256;
        // Dark maria: broad blotches from two octaves of noise, clipped so they read as seas.
        const int n = (art::value_noise(x * 5, y * 6, 44, 0x3A1Fu) * 2 +
                       art::value_noise(x * 5, y * 6, 19, 0x77C3u)) /
                      3;
        b -= art::clamp_int((n - 118) * 2, 0, 90);
        // Light from the upper left brightens that side a touch.
        b += ((kMoonX - x) * 5 + (kMoonY - y) * 6) / 8;
        // Brightness 80..255 spans the ramp, so only maria near the limb reach the darkest tones.
        const int level64 = art::clamp_int(b - 80, 0, 175) * (kMoonCount - 1) * 64 / 175;
        s.canvas.set(
            x, y, kMoonFirst + art::clamp_int(art::dither_level(level64, x, y), 0, kMoonCount - 1));
        continue;
      }
      // Halo: a bright inner ring plus a wide soft falloff.
      const int out = art::clamp_int(d - radius16, 0, halo16);
      const int t = (halo16 - out) * 256 / halo16;  // 256 at the limb, 0 at the rim
      const int inner = art::clamp_int(256 - out * 256 / (5 * 16), 0, 256);
      const int glow = (t * t / 256 * t / 256) * 5 / 8 + inner * 3 / 8;
      // The halo ramps are quadratic, so the level follows the square root of the glow.
      const int root = static_cast<int>(art::isqrt(static_cast<std::uint64_t>(glow) * 256));
      const int level = art::dither_level(root * kHaloSteps * 64 / 256, x, y);
      if (level <= 0) continue;
      // Choose between the ramps anchored nearest this row, dithered with a transposed
      // threshold so the two decisions do not line up.
      const int along64 =
          (y - kHaloTopRow) * (kHaloRamps - 1) * 64 / (kHaloBottomRow - kHaloTopRow);
      const int ramp = art::clamp_int(art::dither_level(along64, y + 3, x + 5), 0, kHaloRamps - 1);
      s.canvas.set(x, y,
                   kHaloFirst + ramp * kHaloSteps + art::clamp_int(level - 1, 0, kHaloSteps - 1));
    }
  }
}

// ----- Mountains -----

struct Peak {
  int x;       // column of the summit
  int height;  // rows above the range's base
  int half;    // half the width of the mountain's foot, in pixels
};

// Row of the ridge line at every column: the highest of a few concave-sided summits, roughened
// by a midpoint-displacement profile.
std::vector<int> make_ridge(std::uint32_t seed, int base_row, std::initializer_list<Peak> peaks,
                            int roughness_pixels, int offset) {
  const std::vector<int> profile = art::midpoint_profile(9, roughness_pixels, 200, seed);
  std::vector<int> ridge(kScreenWidth);
  for (int x = 0; x < kScreenWidth; ++x) {
    int lift = 0;
    for (const Peak& p : peaks) {
      const int dx = x > p.x ? x - p.x : p.x - x;
      if (dx >= p.half) continue;
      const int t = (p.half - dx) * 256 / p.half;          // 256 at the summit
      const int h = p.height * t / 256 * (256 + t) / 512;  // steeper toward the top
      lift = h > lift ? h : lift;
    }
    ridge[static_cast<std::size_t>(x)] =
        base_row - lift + profile[static_cast<std::size_t>(x + offset)] / 256;
  }
  return ridge;
}

// Fills a range below its ridge. Shades lighten toward the foot (evening haze); slopes turned
// toward the moon catch a thin rim of light when `rim_index` is given.
void fill_range(Scene& s, const std::vector<int>& ridge, Layer layer, int first, int shades,
                int foot_row, int rim_index) {
  int highest = kWaterTop;
  for (int r : ridge) highest = r < highest ? r : highest;
  const int span = foot_row - highest > 1 ? foot_row - highest : 1;
  for (int x = 0; x < kScreenWidth; ++x) {
    const int top = art::clamp_int(ridge[static_cast<std::size_t>(x)], 0, kWaterTop);
    const int left = ridge[static_cast<std::size_t>(x > 1 ? x - 2 : 0)];
    const int right =
        ridge[static_cast<std::size_t>(x < kScreenWidth - 2 ? x + 2 : kScreenWidth - 1)];
    const int facing = x < kMoonX ? right - left : left - right;
    const int rim = rim_index >= 0 ? art::clamp_int(facing / 2, 0, 2) : 0;
    for (int y = top; y < kWaterTop; ++y) {
      const int level64 = (y - highest) * (shades - 1) * 64 / span;
      int index = first + art::clamp_int(art::dither_level(level64, x, y), 0, shades - 1);
      if (y - top < rim && art::bayer8(x, y) < 48) index = rim_index;
      s.canvas.set(x, y, index);
      s.layer[static_cast<std::size_t>(y * kScreenWidth + x)] = layer;
    }
  }
}

// Draws a fir standing on row `base`. Branch tiers flare out and tuck in again down the tree,
// with a little per-row raggedness. Trees on a shore the lake reflects are recorded as
// `mirrored_as`; foreground trees pass nothing.
void draw_fir(Scene& s, int x0, int base, int height, int index, std::optional<Layer> mirrored_as) {
  const int trunk = height / 10;
  const int crown = height - trunk;
  for (int r = 0; r <= height; ++r) {
    const int y = base - height + r;
    int left = 0;
    int right = 0;
    if (r >= crown) {
      left = right = height >= 20 ? 1 : 0;
    } else {
      const int tier = 3 + r / 6;                // tiers grow longer toward the foot
      const int into = (r % tier) * 256 / tier;  // 0 at a tier's top, near 256 at its bottom
      // Core width about 0.3 of the depth from the tip, widened 6/5 for the tall pixels.
      const int core = r * 77 * 6 / 5;  // in 1/256 pixel
      const int width = core * (140 + into * 116 / 256) / 256;
      const std::uint32_t h = art::hash2(x0, y, 0xF1Au);
      // Ragged edges, but keep the tip a clean spike.
      const int ragged = r > 3 ? 1 : 0;
      left = (width >> 8) + static_cast<int>(h & 1u) * ragged;
      right = (width >> 8) + static_cast<int>((h >> 1) & 1u) * ragged;
    }
    for (int x = x0 - left; x <= x0 + right; ++x) {
      if (mirrored_as && s.canvas.inside(x, y) && y < kWaterTop)
        s.layer[static_cast<std::size_t>(y * kScreenWidth + x)] = *mirrored_as;
      s.canvas.set(x, y, index);
    }
  }
}

void draw_mountains(Scene& s) {
  // Distant range: a broad massif left of centre, lower shoulders on the right, and a deep
  // saddle where the afterglow of the set sun shines through.
  const std::vector<int> far_ridge = make_ridge(
      0xFA2217u, 128, {{146, 40, 74}, {196, 22, 40}, {268, 28, 62}, {18, 20, 56}, {318, 16, 36}},
      10, 40);
  const std::vector<int> mid_ridge =
      make_ridge(0x3119D5u, 134, {{112, 13, 52}, {232, 11, 70}, {180, 6, 30}}, 5, 120);
  // The near shores rise at both sides and leave the middle of the lake open.
  const std::vector<int> near_ridge =
      make_ridge(0x0E4A11u, 142, {{-30, 56, 150}, {350, 46, 130}}, 6, 10);
  fill_range(s, far_ridge, Layer::kFar, kFarFirst, kFarCount - 1, kWaterTop - 10,
             kFarFirst + kFarCount - 1);
  fill_range(s, mid_ridge, Layer::kMid, kMidFirst, kMidCount - 1, kWaterTop,
             kMidFirst + kMidCount - 1);
  fill_range(s, near_ridge, Layer::kNear, kNearFirst, kNearCount - 1, kWaterTop,
             kNearFirst + kNearCount - 1);
  // Small firs line the near shores wherever they stand clear of the water.
  art::XorShift32 rng(0x91AE5u);
  for (int x = 2; x < kScreenWidth - 2; x += 3 + rng.below(5)) {
    const int ground = near_ridge[static_cast<std::size_t>(x)];
    if (ground > kWaterTop - 4) continue;
    draw_fir(s, x, ground + 2, 5 + rng.below(6), kNearFirst, Layer::kNear);
  }
}

// ----- Lake -----

void draw_lake(Scene& s) {
  art::XorShift32 rng(0x1A4E7u);
  for (int y = kWaterTop; y < kScreenHeight; ++y) {
    const int d = y - kWaterTop + 1;  // depth below the shoreline, 1 at the far shore
    const int mirror = kWaterTop - d;
    // Swells grow toward the viewer; two sines make the ripple edges irregular.
    const int amp = 1 + d / 12;
    for (int x = 0; x < kScreenWidth; ++x) {
      const int wobble =
          (art::isin(y * 53 + x * 2) * amp + art::isin(y * 131 - x * 7) * amp / 2) / art::kTrigOne;
      const int sx = art::clamp_int(x + wobble, 0, kScreenWidth - 1);
      const Layer what = s.layer[static_cast<std::size_t>(mirror * kScreenWidth + sx)];
      // Long, thin streaks of slightly lighter and darker water.
      const int streak = art::value_noise(x * 2, y * 24, 40, 0x57BEu) - 128;  // -128..127
      int index = 0;
      if (what == Layer::kSky) {
        // Mirror the sky, darkening with nearness as the water looks less at the sky.
        int level64 =
            (sky_level64(sx, mirror) - kWaterSkyFrom * 64) * (kWaterCount - 1) / kWaterSkySpan;
        level64 -= d * 6;
        level64 += streak * 3 / 4;
        // Faint light near the moon's path.
        const int off = x - kMoonX > 0 ? x - kMoonX : kMoonX - x;
        const int width = 10 + d;
        if (off < width * 2) level64 += (width * 2 - off) * 2 * 64 / (width * 2);
        index = kWaterFirst + art::clamp_int(art::dither_level(level64, x, y), 0, kWaterCount - 1);
      } else {
        int shade = what == Layer::kFar ? 1 : (what == Layer::kMid ? 2 : 3);
        if (what == Layer::kFar) {
          // The hazy lower slopes mirror a shade lighter, fading in over 24 rows.
          const int haze64 = art::clamp_int((mirror - (kWaterTop - 34)) * 64 / 24, 0, 64);
          if (haze64 > art::bayer8(x, y)) shade = 0;
        }
        if (streak < -95 && shade < 3) ++shade;
        index = kReflectFirst + shade;
      }
      s.canvas.set(x, y, index);
    }

    // Glitter: short horizontal glints scattered around the moon's column, denser at the
    // centre. Their cycle phase grows with nearness (wave crests spaced evenly in depth), so
    // rotating the colours rolls swells of light toward the shore.
    const int half = 3 + d * 3 / 4;
    int x = kMoonX - half - rng.below(3);
    while (x < kMoonX + half) {
      const int off = x - kMoonX > 0 ? x - kMoonX : kMoonX - x;
      const int sparse = off * 256 / half;  // 0 at the centre, 256 at the edge
      x += 1 + rng.below(2 + sparse * (2 + d / 6) / 256);
      const int length = 1 + rng.below(2 + d / 10);
      if (rng.below(256) < sparse) {
        x += length;
        continue;
      }
      const int crest = -(7000 / (d + 6));
      const int jitter = rng.below(3);
      for (int i = 0; i < length && x < kScreenWidth; ++i, ++x) {
        // Crests lean a little across the path: one step per 9 pixels to the right.
        const int lean = (x - kMoonX + 9 * kScreenWidth) / 9;
        const int phase = (crest + jitter + lean) & (kGlitterCount - 1);
        s.canvas.set(x, y, kGlitterFirst + phase);
      }
    }
  }
}

// ----- Foreground -----

void draw_foreground(Scene& s) {
  // A dark rocky bank in the lower left corner with a few tall firs; its top edge catches a
  // little light where it rises toward the moon.
  const std::vector<int> bank = art::midpoint_profile(8, 5, 170, 0x51A7Eu);
  for (int x = 0; x < 140; ++x) {
    const int slope = x * x / 150;
    const int top = 176 + slope + bank[static_cast<std::size_t>(x)] / 256;
    for (int y = top; y < kScreenHeight; ++y) {
      const bool rim = y == top && (bank[static_cast<std::size_t>(x + 1)] -
                                    bank[static_cast<std::size_t>(x)]) >= 0;
      s.canvas.set(x, y, rim ? kShoreRim : kShadow);
    }
  }
  const int firs[][3] = {
      {14, 186, 54}, {34, 184, 40}, {50, 187, 30}, {4, 190, 44}};  // x, foot, height
  for (const auto& f : firs) draw_fir(s, f[0], f[1], f[2], kShadow, std::nullopt);
}

}  // namespace

std::array<std::uint8_t, kShippedPictureBytes> generate_shipped_picture() {
  Scene s;
  build_palette(s.palette);
  draw_sky(s);
  draw_stars(s);
  draw_moon(s);
  draw_mountains(s);
  draw_lake(s);
  draw_foreground(s);

  std::array<std::uint8_t, kShippedPictureBytes> out{};
  std::array<bool, kPaletteEntries> used{};
  for (std::uint8_t v : s.canvas.pixels()) used[v] = true;
  for (int i = 0; i < kPaletteEntries; ++i) {
    // Entries no pixel uses stay black.
    const Rgb c = used[static_cast<std::size_t>(i)] ? s.palette.at(i) : Rgb{0, 0, 0};
    out[static_cast<std::size_t>(i * 3 + 0)] = static_cast<std::uint8_t>(c.r);
    out[static_cast<std::size_t>(i * 3 + 1)] = static_cast<std::uint8_t>(c.g);
    out[static_cast<std::size_t>(i * 3 + 2)] = static_cast<std::uint8_t>(c.b);
  }
  const auto& px = s.canvas.pixels();
  for (std::size_t i = 0; i < px.size(); ++i) out[kPaletteEntries * 3 + i] = px[i];
  return out;
}

}  // namespace mode13
