/*
 * Reads PSF1, PSF2 and raw fonts into 256 glyphs of one byte per row, and builds PSF2 files from
 * such glyphs, with its own copies of the PSF constants and byte helpers. The reader tries the two
 * magics first and falls back to the raw layout, where only the file size tells the height. Each
 * path settles a height of 1-16 before the shared copy runs, and the copy alone fills the result,
 * so a failed read leaves it unchanged.
 */
#include "authoring/font_file.hpp"

#include <algorithm>
#include <array>

namespace mode13::authoring {

namespace {

constexpr std::array<std::uint8_t, 2> kPsf1Magic = {0x36, 0x04};
constexpr std::array<std::uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;

// The size test comes first so that a file shorter than the magic is never read past its end.
template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Each byte is widened to 32 bits before its shift, so a high top byte cannot overflow a signed
// int. The caller guarantees four bytes from `at`.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Writes the lowest byte first whatever the machine's own byte order: 256 becomes 00 01 00 00.
void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Zero must be refused too: a font of no rows would need no glyph bytes and so pass the length
// check in take_glyphs.
bool height_fits(std::uint32_t height, const std::string& shown_name, Diagnostics& diagnostics) {
  if (height >= 1 && height <= kMaxCustomFontHeight) return true;
  diagnostics.error({shown_name}, "has glyphs " + std::to_string(height) +
                                      " rows high; a custom font is 1-16 rows high");
  return false;
}

// `from` is the header's length, or 0 for a raw font. A PSF1 font of 16 rows needs 4 + 4096 = 4100
// bytes; a longer file is accepted and its tail left out.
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
  if (starts_with(bytes, kPsf1Magic)) {
    // PSF1: magic, mode byte (bit 0: 512 glyphs rather than 256; either holds the 256 taken),
    // bytes per glyph (the height; PSF1 glyphs are 8 pixels wide).
    if (bytes.size() < kPsf1HeaderBytes) {
      diagnostics.error({shown_name}, "truncated PSF1 header");
      return false;
    }
    const std::uint32_t height = bytes[3];
    // The && stops at a bad height, so the file gets one error and not a second one about its
    // length.
    return height_fits(height, shown_name, diagnostics) &&
           take_glyphs(bytes, kPsf1HeaderBytes, height, shown_name, out, diagnostics);
  }
  if (starts_with(bytes, kPsf2Magic)) {
    // PSF2: magic, version, header size, flags, glyph count, bytes per glyph, height, width.
    if (bytes.size() < kPsf2HeaderBytes) {
      diagnostics.error({shown_name},
                        "truncated PSF2 header: " + std::to_string(bytes.size()) + " bytes of 32");
      return false;
    }
    // The fields are read only after the 32-byte check, as the last one, the width, takes bytes
    // 28-31.
    const std::uint32_t header_size = le32(bytes, 8);
    const std::uint32_t glyph_count = le32(bytes, 16);
    const std::uint32_t glyph_bytes = le32(bytes, 20);
    const std::uint32_t height = le32(bytes, 24);
    const std::uint32_t width = le32(bytes, 28);
    const auto bad = [&](std::string message) {
      diagnostics.error({shown_name}, std::move(message));
      return false;
    };
    // The stated header size becomes the copy's starting offset. Below 32 it would take header
    // fields for glyphs.
    if (header_size < kPsf2HeaderBytes || header_size > bytes.size())
      return bad("bad PSF2 header: header size " + std::to_string(header_size));
    if (width != 8)
      return bad("has glyphs " + std::to_string(width) +
                 " pixels wide; the show draws glyphs 8 pixels wide");
    if (!height_fits(height, shown_name, diagnostics)) return false;
    if (glyph_bytes != height)
      return bad("bad PSF2 header: " + std::to_string(glyph_bytes) + " bytes per glyph for " +
                 std::to_string(height) + " rows of 8 pixels");
    // Fonts with more than 256 glyphs pass, and the copy takes the first 256.
    if (glyph_count < kFontGlyphs)
      return bad("has only " + std::to_string(glyph_count) +
                 " glyphs; a font for the show has 256, one for every character code");
    return take_glyphs(bytes, header_size, height, shown_name, out, diagnostics);
  }
  const std::size_t height = bytes.size() / kFontGlyphs;
  // The remainder must be tested as well as the quotient: 2050 bytes also divide to height 8, but
  // two bytes would be left over.
  if (bytes.size() % kFontGlyphs != 0 || height < 1 || height > kMaxCustomFontHeight) {
    diagnostics.error({shown_name},
                      "is neither a PSF font nor a raw font: " + std::to_string(bytes.size()) +
                          " bytes is not 256 glyphs of 1-16 one-byte rows");
    return false;
  }
  return take_glyphs(bytes, 0, static_cast<std::uint32_t>(height), shown_name, out, diagnostics);
}

// The magic and seven 32-bit fields make up the 32 bytes stated as the header size, so the glyphs
// start right after them. `glyphs` must hold 256 x height bytes, and a height of 1-16 is needed
// for read_font_file to accept the result.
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
