#pragma once

// Colour levels between the VGA DAC's 6 bits (0-63) and the 8 bits (0-255) of image files and
// screens.

#include <cstdint>

namespace mode13::io {

// A 6-bit level as an 8-bit one: round(c x 255 / 63). No level falls on a tie.
constexpr std::uint8_t level_6_to_8(std::uint8_t c) {
  return static_cast<std::uint8_t>((c * 255 + 31) / 63);
}

// An 8-bit level as a 6-bit one: round(v x 63 / 255). No value falls on a tie, since 2 x v x 63
// is even and 255 odd.
constexpr std::uint8_t level_8_to_6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v * 63 + 127) / 255);
}

static_assert(level_6_to_8(63) == 255 && level_8_to_6(255) == 63);

}  // namespace mode13::io
