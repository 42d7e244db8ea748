// The built-in title picture: a moonlit lake at dusk, drawn by a deterministic generator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/show_content.hpp"

namespace mode13 {

// Size of a picture: 256 palette entries of (red, green, blue) at 0..63, then 320x200 indices.
inline constexpr std::size_t kShippedPictureBytes = std::size_t{kPaletteEntries} * 3 + kPixelCount;

// First and last palette index of the range whose colours the intro rotates every frame.
inline constexpr int kShippedCycleFirst = 160;
inline constexpr int kShippedCycleLast = 175;

// Draws the picture from scratch. The result is identical on every platform.
std::array<std::uint8_t, kShippedPictureBytes> generate_shipped_picture();

}  // namespace mode13
