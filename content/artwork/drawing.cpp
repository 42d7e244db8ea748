/*
 * Integer arithmetic and pixel storage for generated pictures: waves, noise, random numbers,
 * dithering, colour ramps and a canvas. Fractions are carried as scaled integers, so nothing here
 * uses floating point. Noise passes from hash2 through smooth256 into value_noise, and palette
 * ramps pass from fill_ramp through sample_keys to lerp_round. Random sequences depend on the
 * order of draws from an XorShift32, while hash2 depends on its arguments alone.
 */
#include "content/artwork/drawing.hpp"

#include <cstddef>

namespace mode13::art {

namespace {

// Half-turn sine by Bhaskara's rational approximation, t in [0, 512): with s = t(512 - t),
// sin = 16 s / (5 * 512^2 - 4 s). Maximum error is below 0.2 %, ample for drawing.
constexpr int half_turn_sine(int t) {
  const std::int64_t s = static_cast<std::int64_t>(t) * (512 - t);
  // At the quarter turn s is 65536, so num reaches 2^20 * kTrigOne and den is 2^20: the peak is
  // exactly kTrigOne.
  const std::int64_t num = 16 * static_cast<std::int64_t>(kTrigOne) * s;
  const std::int64_t den = 5 * 512 * 512 - 4 * s;
  return static_cast<int>((num + den / 2) / den);
}

constexpr std::array<int, kFullTurn> make_sine_table() {
  std::array<int, kFullTurn> table{};
  for (int i = 0; i < kFullTurn / 2; ++i) {
    table[static_cast<std::size_t>(i)] = half_turn_sine(i);
    table[static_cast<std::size_t>(i + kFullTurn / 2)] = -half_turn_sine(i);
  }
  return table;
}

constexpr std::array<int, kFullTurn> kSineTable = make_sine_table();

constexpr std::array<std::array<int, 8>, 8> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Floor division for possibly negative numerators and positive denominators.
int floor_div(int a, int b) {
  // Plain division truncates towards zero and would merge the cells either side of it; here -1 / 8
  // gives -1, not 0.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int lerp_round(int a, int b, int t, int scale) {
  const int num = (b - a) * t;
  // Round half away from zero so rising and falling ramps behave symmetrically.
  const int step = num >= 0 ? (num + scale / 2) / scale : -((-num + scale / 2) / scale);
  return a + step;
}

}  // namespace

int isin(int angle) {
  // The mask wraps angles, negative ones included, and relies on kFullTurn being a power of two.
  return kSineTable[static_cast<std::size_t>(angle & (kFullTurn - 1))];
}

int icos(int angle) {
  return isin(angle + kFullTurn / 4);
}

// Finds the root, rounded down, one binary digit at a time. For n = 10, bit starts at 4, result
// goes 4, then 2 + 1 = 3.
std::uint32_t isqrt(std::uint64_t n) {
  std::uint64_t result = 0;
  std::uint64_t bit = std::uint64_t{1} << 62;
  while (bit > n) bit >>= 2;
  while (bit != 0) {
    if (n >= result + bit) {
      n -= result + bit;
      result = (result >> 1) + bit;
    } else {
      result >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::uint32_t>(result);
}

int smooth256(int t) {
  t = clamp_int(t, 0, 256);
  return (t * t * (768 - 2 * t)) >> 16;
}

// A state of zero maps to itself, so state_ must never be zero.
std::uint32_t XorShift32::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Takes the high half of a 64-bit product, giving 0 to n - 1 for positive n: a draw of 2^31 with n
// = 10 gives 5.
int XorShift32::below(int n) {
  return static_cast<int>((static_cast<std::uint64_t>(next()) * static_cast<std::uint32_t>(n)) >>
                          32);
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed ^ 0x85EBCA6Bu;
  h ^= static_cast<std::uint32_t>(x) * 0x27D4EB2Fu;
  // Rotating between the two coordinates makes their order count.
  h = (h << 15) | (h >> 17);
  h ^= static_cast<std::uint32_t>(y) * 0x165667B1u;
  h *= 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  h *= 0xC2B2AE3Du;
  h ^= h >> 16;
  return h;
}

// Blends the hashed values of the four surrounding lattice corners, giving 0 to 255. Neighbouring
// cells hash the same shared corners, so no seam shows; cell must be positive.
int value_noise(int x, int y, int cell, std::uint32_t seed) {
  const int cx = floor_div(x, cell);
  const int cy = floor_div(y, cell);
  const int fx = smooth256(((x - cx * cell) * 256) / cell);
  const int fy = smooth256(((y - cy * cell) * 256) / cell);
  const int v00 = static_cast<int>(hash2(cx, cy, seed) & 255u);
  const int v10 = static_cast<int>(hash2(cx + 1, cy, seed) & 255u);
  const int v01 = static_cast<int>(hash2(cx, cy + 1, seed) & 255u);
  const int v11 = static_cast<int>(hash2(cx + 1, cy + 1, seed) & 255u);
  const int top = v00 * 256 + (v10 - v00) * fx;
  const int bottom = v01 * 256 + (v11 - v01) * fx;
  return (top * 256 + (bottom - top) * fy) >> 16;
}

int bayer8(int x, int y) {
  return kBayer8[static_cast<std::size_t>(y & 7)][static_cast<std::size_t>(x & 7)];
}

// level64 counts 64ths of a level: 96 is level 1 with fraction 32, so half the pixels of each 8x8
// tile get 2.
int dither_level(int level64, int x, int y) {
  const int whole = floor_div(level64, 64);
  const int fraction = level64 - whole * 64;
  return fraction > bayer8(x, y) ? whole + 1 : whole;
}

// Keys must be non-empty and in ascending position. Two inner keys at one position make a hard
// step; span is never zero, because pos already lies beyond the left key.
Rgb sample_keys(const std::vector<ColourKey>& keys, int pos, int scale) {
  // Work in units of 1/scale of a key position.
  if (pos <= keys.front().pos * scale) return keys.front().colour;
  if (pos >= keys.back().pos * scale) return keys.back().colour;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const int right = keys[i].pos * scale;
    if (pos <= right) {
      const int left = keys[i - 1].pos * scale;
      const int span = right - left;
      const int t = pos - left;
      const Rgb& a = keys[i - 1].colour;
      const Rgb& b = keys[i].colour;
      return {lerp_round(a.r, b.r, t, span), lerp_round(a.g, b.g, t, span),
              lerp_round(a.b, b.b, t, span)};
    }
  }
  return keys.back().colour;
}

Rgb mix(Rgb a, Rgb b, int t256) {
  return {lerp_round(a.r, b.r, t256, 256), lerp_round(a.g, b.g, t256, 256),
          lerp_round(a.b, b.b, t256, 256)};
}

void Palette::set(int index, Rgb colour) {
  entries_[static_cast<std::size_t>(index)] = {
      clamp_int(colour.r, 0, 63), clamp_int(colour.g, 0, 63), clamp_int(colour.b, 0, 63)};
}

// With 5 entries over keys at 0 and 10, entry 1 samples 10 in quarters, which is 2.5. The last
// entry lands exactly on the last key.
void Palette::fill_ramp(int first, int count, const std::vector<ColourKey>& keys) {
  const int lo = keys.front().pos;
  const int hi = keys.back().pos;
  const int steps = count > 1 ? count - 1 : 1;
  for (int i = 0; i < count; ++i) {
    // Position lo + (hi - lo) * i / steps, kept exact by scaling everything by `steps`.
    set(first + i, sample_keys(keys, lo * steps + (hi - lo) * i, steps));
  }
}

void Canvas::set(int x, int y, int index) {
  if (!inside(x, y)) return;
  pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(index);
}

// Outside the canvas reads as 0, the same as a pixel of index 0.
int Canvas::get(int x, int y) const {
  if (!inside(x, y)) return 0;
  return pixels_[static_cast<std::size_t>(y * kScreenWidth + x)];
}

std::vector<int> midpoint_profile(int levels, int amplitude, int roughness_num,
                                  std::uint32_t seed) {
  XorShift32 rng(seed);
  const int size = 1 << levels;
  std::vector<int> points(static_cast<std::size_t>(size + 1), 0);
  // Heights are kept, and returned, in 256ths of amplitude's unit.
  int amp = amplitude * 256;
  points[0] = rng.between(-amp, amp) / 2;
  points[static_cast<std::size_t>(size)] = rng.between(-amp, amp) / 2;
  // Coarse to fine, since each midpoint averages two points set earlier: with 3 levels, index 4,
  // then 2 and 6, then the odd ones.
  for (int step = size; step > 1; step /= 2) {
    const int half = step / 2;
    for (int i = half; i < size; i += step) {
      const int left = points[static_cast<std::size_t>(i - half)];
      const int right = points[static_cast<std::size_t>(i + half)];
      points[static_cast<std::size_t>(i)] = (left + right) / 2 + rng.between(-amp, amp);
    }
    amp = (amp * roughness_num) / 256;
  }
  return points;
}

}  // namespace mode13::art
