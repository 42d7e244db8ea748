/*
 * Decodes PSF headers and Unicode tables from a file held in memory. The magic picks the version,
 * the header parser brings both versions to one PsfHeader, and the table reader uses that header
 * to find the end of the glyphs and walks one entry per glyph. Callers must check the version
 * before parsing a header, and pass the table reader the header of the same bytes. Failures come
 * back as nullopt with the reason in `why`.
 */
#include "authoring/font/psf_font.hpp"

#include <algorithm>
#include <string_view>

#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The caller must make sure that at + 3 lies inside `b`. Bytes 00 01 00 00 give 256.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

constexpr std::uint16_t kPsf1Sequence = 0xFFFE;
constexpr std::uint16_t kPsf1EntryEnd = 0xFFFF;
constexpr std::uint8_t kPsf2Sequence = 0xFE;
constexpr std::uint8_t kPsf2EntryEnd = 0xFF;

// Fills one list per glyph, with `pos` running on from entry to entry. The units 0041h FFFEh 0041h
// 0301h FFFFh yield only 0041h: after the sequence mark, units are read but not kept until the end
// marker. Bytes left over after the last entry are ignored.
bool psf1_entries(std::span<const std::uint8_t> table, PsfCharacters& out, std::string& why) {
  std::size_t pos = 0;
  for (auto& characters : out) {
    bool alone = true;  // before the entry's first sequence
    for (;;) {
      if (pos + 2 > table.size()) {
        why = "truncated Unicode table";
        return false;
      }
      const auto u = static_cast<std::uint16_t>(table[pos] | table[pos + 1] << 8);
      pos += 2;
      if (u == kPsf1EntryEnd) break;
      if (u == kPsf1Sequence) alone = false;
      if (alone) characters.push_back(u);
    }
  }
  return true;
}

bool psf2_entries(std::span<const std::uint8_t> table, PsfCharacters& out, std::string& why) {
  const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
  std::size_t pos = 0;
  for (auto& characters : out) {
    bool alone = true;
    for (;;) {
      if (pos >= text.size()) {
        why = "truncated Unicode table";
        return false;
      }
      const auto byte = static_cast<std::uint8_t>(text[pos]);
      // FEh and FFh never occur in UTF-8, so the markers can be told apart before decoding.
      // Decoding first would report them as malformed text.
      if (byte == kPsf2EntryEnd || byte == kPsf2Sequence) {
        ++pos;
        if (byte == kPsf2EntryEnd) break;
        alone = false;
        continue;
      }
      const auto c = next_code_point(text, pos);
      if (!c) {
        why = "malformed UTF-8 in Unicode table";
        return false;
      }
      if (alone) characters.push_back(*c);
    }
  }
  return true;
}

}  // namespace

PsfVersion psf_version(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, kPsf1Magic)) return PsfVersion::psf1;
  if (starts_with(bytes, kPsf2Magic)) return PsfVersion::psf2;
  return PsfVersion::none;
}

// Whatever is not PSF1 is read as PSF2 here, without a second look at the magic. Width, height and
// glyph count are passed on unjudged, so a caller must check them itself.
std::optional<PsfHeader> read_psf_header(std::span<const std::uint8_t> bytes, std::string& why) {
  PsfHeader h;
  if (psf_version(bytes) == PsfVersion::psf1) {
    if (bytes.size() < kPsf1HeaderBytes) {
      why = "truncated PSF1 header";
      return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    h.header_bytes = kPsf1HeaderBytes;
    h.glyph_count = mode & 0x01 ? 512 : 256;
    h.glyph_bytes = h.height = bytes[3];
    h.width = 8;
    h.has_unicode_table = (mode & 0x06) != 0;
    return h;
  }
  if (bytes.size() < kPsf2HeaderBytes) {
    why = "truncated PSF2 header: " + std::to_string(bytes.size()) + " bytes of 32";
    return std::nullopt;
  }
  const std::uint32_t header_size = le32(bytes, 8);
  // The glyphs start at the header size the file states, which may exceed 32. Keeping it within
  // the file also keeps later offsets from starting past the end.
  if (header_size < kPsf2HeaderBytes || header_size > bytes.size()) {
    why = "bad PSF2 header: header size " + std::to_string(header_size);
    return std::nullopt;
  }
  h.header_bytes = header_size;
  h.has_unicode_table = (le32(bytes, 12) & 0x01) != 0;
  h.glyph_count = le32(bytes, 16);
  h.glyph_bytes = le32(bytes, 20);
  h.height = le32(bytes, 24);
  h.width = le32(bytes, 28);
  return h;
}

std::optional<PsfCharacters> read_psf_unicode_table(std::span<const std::uint8_t> bytes,
                                                    const PsfHeader& header, std::string& why) {
  // The product is taken in 64 bits because two 32-bit header fields can overflow 32. A PSF1 font
  // of 512 glyphs, 16 bytes each, puts the table at 4 + 8192 = 8196.
  const std::uint64_t table_start =
      header.header_bytes + std::uint64_t{header.glyph_count} * header.glyph_bytes;
  if (bytes.size() < table_start) {
    why = "truncated glyph bitmaps";
    return std::nullopt;
  }
  if (!header.has_unicode_table) {
    why = "no Unicode table";
    return std::nullopt;
  }
  const auto table = bytes.subspan(static_cast<std::size_t>(table_start));
  const bool psf1 = psf_version(bytes) == PsfVersion::psf1;
  // Every entry takes at least its end marker, so a table too short for them all is cut short.
  if (table.size() / (psf1 ? 2 : 1) < header.glyph_count) {
    why = "truncated Unicode table";
    return std::nullopt;
  }
  // The count comes from the file, and zero-byte glyphs would let a huge one past the bitmap
  // check. The table size test above bounds it before this allocation.
  PsfCharacters characters(header.glyph_count);
  const bool ok =
      psf1 ? psf1_entries(table, characters, why) : psf2_entries(table, characters, why);
  if (!ok) return std::nullopt;
  return characters;
}

}  // namespace mode13::authoring
