// Integer maths and drawing helpers for the built-in artwork.
//
// Everything here uses integer or fixed-point arithmetic only, so the generated picture is the
// same byte for byte on every compiler and machine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "content/show_content.hpp"  // the screen's size and the palette's entries

namespace mode13::art {

// Angles are measured in 1/1024 of a full turn.
inline constexpr int kFullTurn = 1024;
// Sine and cosine results are Q14 fixed point: 16384 stands for 1.0.
inline constexpr int kTrigOne = 16384;

// Sine of `angle` (any integer, wrapped to one turn) in Q14.
int isin(int angle);
// Cosine of `angle` in Q14.
int icos(int angle);

// Largest r with r * r <= n.
std::uint32_t isqrt(std::uint64_t n);

// Clamps v into [lo, hi].
constexpr int clamp_int(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Smoothstep on a 0..256 input, result 0..256 (3t^2 - 2t^3).
int smooth256(int t);

// Small seeded pseudo-random generator (xorshift32); never yields a zero state.
class XorShift32 {
 public:
  explicit XorShift32(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  std::uint32_t next();
  // Uniform-ish value in [0, n) for n > 0.
  int below(int n);
  // Value in [lo, hi] inclusive.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }

 private:
  std::uint32_t state_;
};

// Stateless integer hash of a lattice point, used for value noise and per-pixel variation.
std::uint32_t hash2(int x, int y, std::uint32_t seed);

// Smooth value noise: `x` and `y` in pixels, `cell` the lattice spacing in pixels. Result 0..255.
int value_noise(int x, int y, int cell, std::uint32_t seed);

// 8x8 ordered-dither (Bayer) threshold for a pixel, 0..63.
int bayer8(int x, int y);

// Splits a level given in 1/64 steps into a whole level using ordered dithering: the fraction
// decides, against the Bayer threshold of the pixel, whether it rounds up.
int dither_level(int level64, int x, int y);

struct Rgb {
  int r;
  int g;
  int b;
};

// A colour pinned at a position along a ramp; positions are in any unit, ascending.
struct ColourKey {
  int pos;
  Rgb colour;
};

// Linear interpolation through sorted keys, evaluated at `pos` scaled by 1/`scale`.
Rgb sample_keys(const std::vector<ColourKey>& keys, int pos, int scale);

// Colour blend: a + (b - a) * t / 256, rounded to nearest.
Rgb mix(Rgb a, Rgb b, int t256);

// A 256-entry VGA palette with 6-bit components.
class Palette {
 public:
  Palette() : entries_{} {}
  void set(int index, Rgb colour);
  // Fills `count` entries from `first` by sampling `keys` at positions 0..count-1 mapped onto
  // the key range [keys.front().pos, keys.back().pos].
  void fill_ramp(int first, int count, const std::vector<ColourKey>& keys);
  const Rgb& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }

 private:
  std::array<Rgb, kPaletteEntries> entries_;
};

// A 320x200 canvas of palette indices.
class Canvas {
 public:
  Canvas() : pixels_{} {}
  void set(int x, int y, int index);
  int get(int x, int y) const;
  bool inside(int x, int y) const {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
  }
  const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& pixels() const { return pixels_; }

 private:
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_;
};

// One-dimensional midpoint-displacement profile of 2^levels + 1 points, values in 1/256 pixel.
// `amplitude` is the first displacement in pixels; each finer level scales it by
// `roughness_num / 256`.
std::vector<int> midpoint_profile(int levels, int amplitude, int roughness_num, std::uint32_t seed);

}  // namespace mode13::art
