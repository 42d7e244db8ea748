#pragma once

// Small image and font files built in the tests: PNGs of any colour type and bit depth, PCX
// pictures, and raw PNG chunks for files that libpng would refuse to write.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mode13::testing {

using Rgb8 = std::array<std::uint8_t, 3>;

// A PNG of `width` x `height`. `samples` holds one byte per sample (an index, a grey level, or
// red, green, blue per pixel for colour type 2), packed to `bit_depth` by libpng.
std::string png_file(int width, int height, int colour_type, int bit_depth,
                     const std::vector<std::uint8_t>& samples,
                     const std::vector<Rgb8>& palette = {}, bool interlaced = false);

// The PNG signature, a chunk with its length and CRC, for crafted files.
std::string png_signature();
std::string png_chunk(const std::string& type, const std::string& data);

// A JPEG of `width` x `height` with `components` samples a pixel (1 grey, 3 RGB, 4 CMYK), quality
// 90, progressive when asked; with an APP1 segment of EXIF data giving `orientation` when it is
// not 0.
std::string jpeg_file(int width, int height, int components,
                      const std::vector<std::uint8_t>& samples, bool progressive = false,
                      int orientation = 0);

// A GIF89a of a `screen_w` x `screen_h` screen with one frame of `w` x `h` indices at `left`,
// `top` (`frames` times over), its colour table `palette` (a power of two, 2-256 entries), and a
// graphic control extension naming `transparent` when it is 0-255.
std::string gif_file(int screen_w, int screen_h, int left, int top, int w, int h,
                     const std::vector<std::uint8_t>& indices, const std::vector<Rgb8>& palette,
                     int transparent = -1, bool interlaced = false, int frames = 1);

// A 320x200 8-bit PCX, run-length encoded row by row, with its 256-colour palette at the end.
std::string pcx_file(const std::vector<std::uint8_t>& pixels, const std::vector<Rgb8>& palette,
                     int width = 320, int height = 200);

}  // namespace mode13::testing
