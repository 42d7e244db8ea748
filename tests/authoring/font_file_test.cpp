// Custom fonts from PSF1, PSF2 and raw files, and the PSF2 files that unpack writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/font_file.hpp"

namespace mode13::authoring {
namespace {

std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// Glyph c, row r holds c + r.
std::string glyphs(int count, int height) {
  std::string out;
  for (int c = 0; c < count; ++c)
    for (int r = 0; r < height; ++r) out += static_cast<char>(c + r);
  return out;
}

std::string psf1(int mode, int height, int count) {
  return std::string("\x36\x04", 2) + static_cast<char>(mode) + static_cast<char>(height) +
         glyphs(count, height);
}

std::string psf2(int count, int height, int width = 8, int glyph_bytes = -1,
                 std::uint32_t header_size = 32) {
  std::string out("\x72\xB5\x4A\x86", 4);
  out += le32(0) + le32(header_size) + le32(0) + le32(count) +
         le32(glyph_bytes < 0 ? height : glyph_bytes) + le32(height) + le32(width);
  return out + glyphs(count, height);
}

bool read(const std::string& bytes, FontFile& font, std::string& message) {
  Diagnostics diagnostics;
  const bool ok = read_font_file(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "f", font, diagnostics);
  if (!diagnostics.all().empty()) message = diagnostics.all()[0].message;
  return ok;
}

TEST(FontFile, PsfAndRawFontsGiveTheirFirst256Glyphs) {
  struct Case {
    std::string bytes;
    int height;
  };
  const Case cases[] = {
      {psf1(0, 8, 256), 8},
      {psf1(1, 16, 512), 16},  // 512 glyphs: the first 256 taken
      {psf1(2, 14, 256) + "unicode table", 14},
      {psf2(256, 14), 14},
      {psf2(512, 1), 1},
      {psf2(256, 16, 8, -1, 40).insert(32, 8, 'x'), 16},
      {glyphs(256, 12), 12},
      {glyphs(256, 1), 1},
  };
  for (const Case& c : cases) {
    FontFile font;
    std::string message;
    ASSERT_TRUE(read(c.bytes, font, message)) << message;
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(std::string(font.glyphs.begin(), font.glyphs.end()), glyphs(256, c.height));
  }
}

TEST(FontFile, BadFontsAreRefusedWithTheReason) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {psf1(0, 8, 100), "truncated: the 256 glyphs need 2052 bytes, the file has 804"},
      {std::string("\x36\x04\x00", 3), "truncated PSF1 header"},
      {psf1(0, 17, 256), "17 rows high; a custom font is 1-16 rows high"},
      {psf1(0, 0, 256), "0 rows high"},
      {psf2(128, 16), "has only 128 glyphs"},
      {psf2(256, 16, 9, 32), "9 pixels wide"},
      {psf2(256, 16, 8, 20), "bad PSF2 header: 20 bytes per glyph"},
      {psf2(256, 16, 8, -1, 12), "bad PSF2 header: header size 12"},
      {psf2(256, 16).substr(0, 20), "truncated PSF2 header"},
      {psf2(256, 16).substr(0, 1000), "truncated: the 256 glyphs need"},
      {std::string(1000, 'x'), "neither a PSF font nor a raw font"},
      {std::string(256 * 17, 'x'), "neither a PSF font nor a raw font"},
      {"", "neither a PSF font nor a raw font"},
  };
  for (const Case& c : cases) {
    FontFile font;
    std::string message;
    EXPECT_FALSE(read(c.bytes, font, message)) << c.message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.message << "\n" << message;
  }
}

TEST(FontFile, WrittenPsf2FilesReadBack) {
  for (int height : {1, 8, 14, 16}) {
    const std::string g = glyphs(256, height);
    const auto file =
        psf2_file({reinterpret_cast<const std::uint8_t*>(g.data()), g.size()}, height);
    EXPECT_EQ(file.size(), 32u + 256 * height);
    FontFile font;
    std::string message;
    ASSERT_TRUE(read(std::string(file.begin(), file.end()), font, message)) << message;
    EXPECT_EQ(font.height, height);
    EXPECT_EQ(std::string(font.glyphs.begin(), font.glyphs.end()), g);
  }
}

}  // namespace
}  // namespace mode13::authoring
