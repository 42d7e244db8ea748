#pragma once

// Colours as the importer computes with them: sRGB's 8-bit levels, linear light (0-1), Oklab (a
// perceptual space in which distances match what the eye tells apart) and the DAC's 6-bit levels.
//
// Every result is the same on every machine and build: the tables are computed at compile time,
// and the rest uses only IEEE addition, subtraction, multiplication, division and square roots
// in a fixed order (the picture room is compiled without contraction into fused operations), no
// library function whose last bit may differ from one libm to another.

#include <array>
#include <cstdint>

#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

struct Lab {
  float l = 0, a = 0, b = 0;
};

// A DAC colour: red, green, blue levels 0-63.
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// The light of each 8-bit sRGB level, 0-1.
extern const std::array<float, 256> kLinearOf8;
// The light that the DAC's level c shows: that of its 8-bit form round(c x 255 / 63).
extern const std::array<float, 64> kLinearOf6;

// The 8-bit level whose light is nearest `linear` in sRGB's terms: round(255 x encode(linear)).
std::uint8_t srgb8_of_linear(float linear);

Lab oklab_of_linear(float r, float g, float b);
// The linear light of `lab`, each component clamped to 0-1.
std::array<float, 3> linear_of_oklab(const Lab& lab);

Lab oklab_of(Rgb6 c);
Lab oklab_of(Rgb8 c);

inline float distance2(const Lab& x, const Lab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

// The DAC colour nearest `lab`: of the levels just below and above each component's light, the
// combination whose Oklab colour is nearest.
Rgb6 nearest_dac_colour(const Lab& lab);

// The cube root of x >= 0 (0 for x <= 0), from IEEE operations alone.
double cube_root(double x);

}  // namespace mode13::authoring
