// The font reader on any file (PSF1, PSF2 or raw glyphs): a font it accepts has 256 glyphs of its
// height, and written back as PSF2, as unpack writes it, it reads as the same font.

#include <algorithm>

#include "authoring/font/font_file.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13::authoring;
  using mode13::fuzz::require;
  FontFile font;
  Diagnostics diagnostics;
  if (!read_font_file({data, size}, "f.psf", font, diagnostics)) {
    require(diagnostics.has_errors(), "a refused font says why");
    return 0;
  }
  require(font.height >= 1 && font.height <= kMaxCustomFontHeight, "a font is 1-16 rows high");
  require(font.glyphs.size() == static_cast<std::size_t>(kFontGlyphs * font.height),
          "a font has 256 glyphs of its height");
  const auto psf2 = psf2_file(font.glyphs, font.height);
  FontFile again;
  require(read_font_file(psf2, "again.psf", again, diagnostics), "the PSF2 written reads");
  require(again.height == font.height && again.glyphs == font.glyphs, "and gives the same font");
  return 0;
}
