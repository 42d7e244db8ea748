#pragma once

// Custom fonts from an author's font file, and PSF2 files for fonts unpacked from a show.
//
// Accepted: PSF1 and PSF2 console fonts 8 pixels wide and 1-16 rows high, of which the first 256
// glyphs are taken (a Unicode table is ignored), and raw files of 256 glyphs, one byte per row,
// whose height is the file size / 256.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

inline constexpr int kMaxCustomFontHeight = 16;
inline constexpr int kFontGlyphs = 256;

struct FontFile {
  int height = 0;
  std::vector<std::uint8_t> glyphs;  // 256 x height bytes, glyph c from byte c x height
};

bool read_font_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    FontFile& out, Diagnostics& diagnostics);

// A PSF2 file of the 256 glyphs of `height` rows in `glyphs`.
std::vector<std::uint8_t> psf2_file(std::span<const std::uint8_t> glyphs, int height);

}  // namespace mode13::authoring
