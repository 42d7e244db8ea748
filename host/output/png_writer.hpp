#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mode13::host {

// How the image's pixels are meant to be shown, written as a pHYs chunk: pixels per unit across
// and down, in the ratio of a pixel's height to its width (no unit: only the ratio counts).
struct PixelAspect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;  // both 0: no pHYs chunk
};
inline constexpr PixelAspect kNoAspect{};
// Shown at 4:3, a 320x200 pixel is 5 wide for every 6 tall, a 720x400 pixel 20 for every 27.
inline constexpr PixelAspect kGraphicsAspect{6, 5};
inline constexpr PixelAspect kTextAspect{27, 20};

// An 8-bit indexed PNG; `palette` holds 256 entries of 8-bit red, green, blue.
void write_png_indexed(const std::string& path, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t, 768> palette, PixelAspect aspect = kNoAspect);

// A 24-bit RGB PNG.
void write_png_rgb(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgb, PixelAspect aspect = kNoAspect);

}  // namespace mode13::host
