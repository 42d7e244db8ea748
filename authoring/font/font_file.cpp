/*
 * Turns the bytes of a PSF or raw font into 256 one-byte-wide glyphs, and writes such glyphs back
 * out as PSF2. Reading branches on the magic: a PSF file has its header parsed and checked against
 * what the show can draw, while a raw file's height comes from its size. Both branches end in the
 * same bounds-checked copy. A refused font gives one error and leaves the caller's FontFile as it
 * was.
 */
#include "authoring/font/font_file.hpp"

#include <optional>

#include "authoring/font/psf_font.hpp"

namespace mode13::authoring {

namespace {

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool height_fits(std::uint32_t height, const std::string& shown_name, Diagnostics& diagnostics) {
  if (height >= 1 && height <= kMaxCustomFontHeight) return true;
  diagnostics.error({shown_name}, "has glyphs " + std::to_string(height) +
                                      " rows high; a custom font is 1-16 rows high");
  return false;
}

// Copies 256 glyphs starting at byte `from`, and touches `out` only once the file is known to hold
// them all. A PSF2 font with a 32-byte header and 16 rows needs 32 + 256 x 16 = 4128 bytes; what
// follows them is ignored.
bool take_glyphs(std::span<const std::uint8_t> bytes, std::size_t from, std::uint32_t height,
                 const std::string& shown_name, FontFile& out, Diagnostics& diagnostics) {
  const std::size_t needed = from + kFontGlyphs * static_cast<std::size_t>(height);
  if (bytes.size() < needed) {
    diagnostics.error({shown_name}, "truncated: the 256 glyphs need " + std::to_string(needed) +
                                        " bytes, the file has " + std::to_string(bytes.size()));
    return false;
  }
  out.height = static_cast<int>(height);
  out.glyphs.assign(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    bytes.begin() + static_cast<std::ptrdiff_t>(needed));
  return true;
}

}  // namespace

bool read_font_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    FontFile& out, Diagnostics& diagnostics) {
  // A file that starts with a PSF magic is never retried as a raw font, even when its size is a
  // multiple of 256.
  if (psf_version(bytes) != PsfVersion::none) {
    const auto bad = [&](std::string message) {
      diagnostics.error({shown_name}, std::move(message));
      return false;
    };
    std::string why;
    const std::optional<PsfHeader> header = read_psf_header(bytes, why);
    if (!header) return bad(why);
    if (header->width != 8)
      return bad("has glyphs " + std::to_string(header->width) +
                 " pixels wide; the show draws glyphs 8 pixels wide");
    if (!height_fits(header->height, shown_name, diagnostics)) return false;
    // A row of 8 pixels fills exactly one byte, so a glyph's bytes must equal its rows; the copy
    // steps by height alone.
    if (header->glyph_bytes != header->height)
      return bad("bad PSF2 header: " + std::to_string(header->glyph_bytes) +
                 " bytes per glyph for " + std::to_string(header->height) + " rows of 8 pixels");
    if (header->glyph_count < kFontGlyphs)
      return bad("has only " + std::to_string(header->glyph_count) +
                 " glyphs; a font for the show has 256, one for every character code");
    return take_glyphs(bytes, header->header_bytes, header->height, shown_name, out, diagnostics);
  }
  const std::size_t height = bytes.size() / kFontGlyphs;
  // 4096 bytes give height 16; 4100 leave a remainder of 4 and are refused, and an empty file
  // fails on height 0.
  if (bytes.size() % kFontGlyphs != 0 || height < 1 || height > kMaxCustomFontHeight) {
    diagnostics.error({shown_name},
                      "is neither a PSF font nor a raw font: " + std::to_string(bytes.size()) +
                          " bytes is not 256 glyphs of 1-16 one-byte rows");
    return false;
  }
  return take_glyphs(bytes, 0, static_cast<std::uint32_t>(height), shown_name, out, diagnostics);
}

// `glyphs` must hold at least 256 x height bytes, since the copy is not checked here.
std::vector<std::uint8_t> psf2_file(std::span<const std::uint8_t> glyphs, int height) {
  std::vector<std::uint8_t> out(kPsf2Magic.begin(), kPsf2Magic.end());
  put_le32(out, 0);  // version
  put_le32(out, kPsf2HeaderBytes);
  put_le32(out, 0);  // flags: no Unicode table
  put_le32(out, kFontGlyphs);
  put_le32(out, static_cast<std::uint32_t>(height));  // bytes per glyph
  put_le32(out, static_cast<std::uint32_t>(height));
  put_le32(out, 8);  // width
  out.insert(out.end(), glyphs.begin(), glyphs.begin() + kFontGlyphs * height);
  return out;
}

}  // namespace mode13::authoring
