#include "authoring/picture/colour_space.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "io/palette_levels.hpp"

namespace mode13::authoring {

namespace {

// Natural logarithm and exponential from basic operations, for the tables below: evaluated by the
// compiler, so every build holds the same values.
constexpr double kLn2 = 0.69314718055994530942;

constexpr double log_of(double x) {  // x > 0
  int k = 0;
  while (x >= 2) x /= 2, ++k;
  while (x < 1) x *= 2, --k;
  // ln(x) = 2 atanh(z), z = (x - 1) / (x + 1) <= 1/3.
  const double z = (x - 1) / (x + 1), z2 = z * z;
  double term = z, sum = 0;
  for (int n = 1; n < 60; n += 2) {
    sum += term / n;
    term *= z2;
  }
  return 2 * sum + k * kLn2;
}

constexpr double exp_of(double y) {
  int n = 0;
  while (y > kLn2) y -= kLn2, ++n;
  while (y < 0) y += kLn2, --n;
  double term = 1, sum = 1;
  for (int i = 1; i < 30; ++i) {
    term *= y / i;
    sum += term;
  }
  for (; n > 0; --n) sum *= 2;
  for (; n < 0; ++n) sum /= 2;
  return sum;
}

// sRGB's transfer function, from the encoded value (0-1) to light and back.
constexpr double srgb_decode(double v) {
  return v <= 0.04045 ? v / 12.92 : exp_of(2.4 * log_of((v + 0.055) / 1.055));
}

constexpr std::array<float, 256> linear_of_8() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(srgb_decode(i / 255.0));
  return t;
}

// The light halfway (in sRGB's terms) between 8-bit levels k and k + 1.
constexpr std::array<float, 255> thresholds_of_8() {
  std::array<float, 255> t{};
  for (int i = 0; i < 255; ++i) t[i] = static_cast<float>(srgb_decode((i + 0.5) / 255.0));
  return t;
}

constexpr std::array<float, 255> kThresholdsOf8 = thresholds_of_8();

constexpr std::array<float, 64> linear_of_6() {
  constexpr std::array<float, 256> of8 = linear_of_8();
  std::array<float, 64> t{};
  for (int c = 0; c < 64; ++c) t[c] = of8[io::level_6_to_8(static_cast<std::uint8_t>(c))];
  return t;
}

}  // namespace

const std::array<float, 256> kLinearOf8 = linear_of_8();
const std::array<float, 64> kLinearOf6 = linear_of_6();

std::uint8_t srgb8_of_linear(float linear) {
  return static_cast<std::uint8_t>(
      std::upper_bound(kThresholdsOf8.begin(), kThresholdsOf8.end(), linear) -
      kThresholdsOf8.begin());
}

double cube_root(double x) {
  if (!(x > 0)) return 0;
  // A first guess from the exponent bits (within a few per cent), then Newton's steps, each of
  // which doubles the digits that are right.
  // (memcpy where std::bit_cast would do: emscripten's C++ library has no bit_cast.)
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  bits = bits / 3 + 0x2A9F7893782DA1CEull;
  double y = 0;
  std::memcpy(&y, &bits, sizeof y);
  for (int i = 0; i < 4; ++i) y = y - (y * y * y - x) / (3 * y * y);
  return y;
}

Lab oklab_of_linear(float r, float g, float b) {
  const double l = cube_root(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = cube_root(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = cube_root(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return {static_cast<float>(0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s),
          static_cast<float>(1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s),
          static_cast<float>(0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)};
}

std::array<float, 3> linear_of_oklab(const Lab& lab) {
  const double l1 = lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
  const double m1 = lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
  const double s1 = lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
  const double l = l1 * l1 * l1, m = m1 * m1 * m1, s = s1 * s1 * s1;
  const auto clamp = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  return {clamp(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
          clamp(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
          clamp(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

Lab oklab_of(Rgb6 c) {
  return oklab_of_linear(kLinearOf6[c.r], kLinearOf6[c.g], kLinearOf6[c.b]);
}

Lab oklab_of(Rgb8 c) {
  return oklab_of_linear(kLinearOf8[c.r], kLinearOf8[c.g], kLinearOf8[c.b]);
}

Rgb6 nearest_dac_colour(const Lab& lab) {
  const std::array<float, 3> light = linear_of_oklab(lab);
  // The levels just below and above each component's light.
  std::array<std::array<std::uint8_t, 2>, 3> levels{};
  for (int k = 0; k < 3; ++k) {
    const auto above = std::lower_bound(kLinearOf6.begin(), kLinearOf6.end(), light[k]);
    const int hi = std::min(static_cast<int>(above - kLinearOf6.begin()), 63);
    levels[k] = {static_cast<std::uint8_t>(std::max(hi - 1, 0)), static_cast<std::uint8_t>(hi)};
  }
  Rgb6 best{};
  float best_d = 0;
  bool first = true;
  for (int i = 0; i < 8; ++i) {
    const Rgb6 c{levels[0][i & 1], levels[1][i >> 1 & 1], levels[2][i >> 2 & 1]};
    const float d = distance2(oklab_of(c), lab);
    if (first || d < best_d) best = c, best_d = d, first = false;
  }
  return best;
}

}  // namespace mode13::authoring
