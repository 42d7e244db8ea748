// Custom fonts from PSF1, PSF2 and raw files, and the PSF2 files that unpack writes.

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/font/font_file.hpp"
#include "authoring/font/psf_font.hpp"

namespace mode13::authoring {
namespace {

// Lowest byte first, so le32(256) gives 00 01 00 00. The braces build a string of exactly four
// characters, so zero bytes are kept and le32(0) is four NULs, not an empty string.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

// Glyph c, row r holds c + r.
std::string glyphs(int count, int height) {
  std::string out;
  // The sum wraps at 256, so glyph 255 holds 255, 0, 1 and so on. Row 0 differs across the first
  // 256 glyphs, so a glyph read from the wrong offset shows up in a comparison.
  for (int c = 0; c < count; ++c)
    for (int r = 0; r < height; ++r) out += static_cast<char>(c + r);
  return out;
}

// The header is four bytes and has no field for `count`, which only sets how many bitmaps follow.
// A count that disagrees with `mode` therefore makes a truncated file.
std::string psf1(int mode, int height, int count) {
  return std::string("\x36\x04", 2) + static_cast<char>(mode) + static_cast<char>(height) +
         glyphs(count, height);
}

// `header_size` is only written into its field and adds no bytes; a caller asking for more than 32
// must insert the padding itself. A negative `glyph_bytes` means one byte per row, which fits the
// default width of 8.
std::string psf2(int count, int height, int width = 8, int glyph_bytes = -1,
                 std::uint32_t header_size = 32) {
  std::string out("\x72\xB5\x4A\x86", 4);
  // With the magic these seven fields fill 32 bytes, which puts the flags at offset 12, where the
  // Unicode table tests set them.
  out += le32(0) + le32(header_size) + le32(0) + le32(count) +
         le32(glyph_bytes < 0 ? height : glyph_bytes) + le32(height) + le32(width);
  return out + glyphs(count, height);
}

bool read(const std::string& bytes, FontFile& font, std::string& message) {
  Diagnostics diagnostics;
  const bool ok = read_font_file(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "f", font, diagnostics);
  // Only the first diagnostic is passed on; without one, `message` keeps what the caller had in
  // it.
  if (!diagnostics.all().empty()) message = diagnostics.all()[0].message;
  return ok;
}

TEST(FontFile, PsfAndRawFontsGiveTheirFirst256Glyphs) {
  struct Case {
    std::string bytes;
    int height;
  };
  // Bytes after the bitmaps, such as the text after the third font, must not disturb the result.
  // The header size of 40 is matched by eight filler bytes at offset 32, so the glyphs really
  // start at 40. A raw font has no header: 3072 bytes are 256 glyphs of 12 rows.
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
  // Each file is wrong in one respect. 100 glyphs of 8 rows make 4 + 800 = 804 bytes where 4 +
  // 2048 are needed; the font 9 pixels wide has a matching 32 bytes per glyph, so only its width
  // is at fault. For raw data, 1000 is no multiple of 256, and 256 * 17 is one but means 17 rows.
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
    // Header and bitmaps only, with no Unicode table behind them: 4128 bytes at height 16.
    EXPECT_EQ(file.size(), 32u + 256 * height);
    FontFile font;
    std::string message;
    ASSERT_TRUE(read(std::string(file.begin(), file.end()), font, message)) << message;
    EXPECT_EQ(font.height, height);
    EXPECT_EQ(std::string(font.glyphs.begin(), font.glyphs.end()), g);
  }
}

// Either step can fail, and `why` then holds the reason from the step that did.
std::optional<PsfCharacters> unicode_table(const std::string& file, std::string& why) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  const auto header = read_psf_header(bytes, why);
  if (!header) return std::nullopt;
  return read_psf_unicode_table(bytes, *header, why);
}

// Each glyph's own characters are those its entry lists before any sequence of combining
// characters; glyphs past the first 256 have entries too.
TEST(PsfFont, UnicodeTablesNameEachGlyphsOwnCharacters) {
  const auto u16 = [](char16_t c) {
    return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  };
  std::string psf1_table = u16(u'A') + u16(u'\u00C5') + u16(0xFFFF);     // glyph 0
  // This entry opens with a sequence, so glyph 1 has no character of its own and its list must be
  // empty.
  psf1_table += u16(0xFFFE) + u16(u'e') + u16(u'\u0301') + u16(0xFFFF);  // glyph 1
  for (int g = 2; g < 512; ++g) psf1_table += u16(static_cast<char16_t>(g)) + u16(0xFFFF);
  std::string psf2_file_bytes = psf2(3, 8);
  psf2_file_bytes[12] = 1;  // flags: a Unicode table
  // Here the text is UTF-8, FFh ends an entry and FEh starts a sequence. The literal is split
  // because a hex escape takes in every hex digit after it, and "e" is one.
  const std::string psf2_table =
      "A\xC3\x85\xFF\xFE"
      "e\xCC\x81\xFF"
      "\xE2\x82\xAC\xFE"
      "x\xFF";
  const std::vector<std::pair<std::string, PsfCharacters>> cases = {
      {psf1(3, 8, 512) + psf1_table, {}},
      {psf2_file_bytes + psf2_table, {{U'A', U'\u00C5'}, {}, {U'\u20AC'}}},
  };
  for (const auto& [file, want] : cases) {
    std::string why;
    const auto table = unicode_table(file, why);
    ASSERT_TRUE(table) << why;
    // An empty `want` marks the 512-glyph font, which is checked at chosen entries below instead
    // of in full.
    if (!want.empty()) {
      EXPECT_EQ(*table, want);
      continue;
    }
    ASSERT_EQ(table->size(), 512u);
    EXPECT_EQ((*table)[0], (std::vector<char32_t>{U'A', U'\u00C5'}));
    EXPECT_TRUE((*table)[1].empty());
    EXPECT_EQ((*table)[511], std::vector<char32_t>{511});
  }
}

TEST(PsfFont, UnicodeTablesThatCannotBeReadSayWhy) {
  std::string with_table = psf2(2, 8);
  with_table[12] = 1;
  // The 510 bytes of FFh end 255 entries, which leaves "A" as half a unit for the last glyph. In
  // the last two cases C3h lacks its continuation byte and 80h is a continuation byte with no
  // lead.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {psf1(0, 8, 256) + "\xFF\xFF", "no Unicode table"},
      {psf1(2, 8, 200), "truncated glyph bitmaps"},
      {psf1(2, 8, 256) + std::string(510, '\xFF') + "A", "truncated Unicode table"},
      {with_table + "A\xFF"
                    "B",
       "truncated Unicode table"},
      {with_table + "A\xFF\xC3\xFF", "malformed UTF-8 in Unicode table"},
      {with_table + "\x80\xFF\xFF", "malformed UTF-8 in Unicode table"},
  };
  for (const auto& [file, message] : cases) {
    std::string why;
    EXPECT_FALSE(unicode_table(file, why)) << message;
    EXPECT_EQ(why, message);
  }
}

}  // namespace
}  // namespace mode13::authoring
