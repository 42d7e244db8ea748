#pragma once

// PNG files of 8-bit indexed or RGB pixels, encoded in memory and written through an AtomicFile.

#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace mode13::io {

// How the image's pixels are meant to be shown, written as a pHYs chunk: pixels per unit across
// and down, in the ratio of a pixel's height to its width (no unit: only the ratio counts).
struct PixelAspect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;  // both 0: no pHYs chunk
};
inline constexpr PixelAspect kNoAspect{};

// The pixel shape of a `width` x `height` image shown at 4:3: 6:5 for 320x200 (pixels 5 wide for
// every 6 tall), 27:20 for 720x400.
constexpr PixelAspect aspect_at_4_3(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t across = width * 3, down = height * 4;
  const std::uint32_t common = std::gcd(across, down);
  return {across / common, down / common};
}
static_assert(aspect_at_4_3(320, 200).x == 6 && aspect_at_4_3(320, 200).y == 5);
static_assert(aspect_at_4_3(720, 400).x == 27 && aspect_at_4_3(720, 400).y == 20);

// An 8-bit indexed PNG; `palette` holds 256 entries of 8-bit red, green, blue.
std::vector<std::uint8_t> png_indexed_bytes(int width, int height,
                                            std::span<const std::uint8_t> pixels,
                                            std::span<const std::uint8_t, 768> palette,
                                            PixelAspect aspect = kNoAspect);
void write_png_indexed(const std::string& path, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t, 768> palette, PixelAspect aspect = kNoAspect);

// A 24-bit RGB PNG.
void write_png_rgb(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgb, PixelAspect aspect = kNoAspect);

}  // namespace mode13::io
