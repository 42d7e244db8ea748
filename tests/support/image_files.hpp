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

// A 320x200 8-bit PCX, run-length encoded row by row, with its 256-colour palette at the end.
std::string pcx_file(const std::vector<std::uint8_t>& pixels, const std::vector<Rgb8>& palette,
                     int width = 320, int height = 200);

}  // namespace mode13::testing
