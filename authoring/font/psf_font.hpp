#pragma once

// PC Screen Font files, the Linux console's fonts, in both versions: the header, where the glyphs
// lie, and the Unicode table that names the characters each glyph draws.
//
// PSF1: magic 36h 04h, a mode byte, the bytes per glyph (the height: PSF1 glyphs are 8 pixels
// wide). Mode bit 0: 512 glyphs rather than 256; bit 1 or 2: a Unicode table follows the glyphs,
// per glyph little-endian 16-bit code points, FFFEh starting a sequence of combining characters,
// FFFFh ending the glyph's entry.
// PSF2: magic 72h B5h 4Ah 86h, then little-endian 32-bit version, header size, flags, glyph
// count, bytes per glyph, height and width. Flags bit 0: a Unicode table follows the glyphs, per
// glyph UTF-8 characters, FEh starting a sequence, FFh ending the entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mode13::authoring {

inline constexpr std::array<std::uint8_t, 2> kPsf1Magic = {0x36, 0x04};
inline constexpr std::array<std::uint8_t, 4> kPsf2Magic = {0x72, 0xB5, 0x4A, 0x86};
inline constexpr std::size_t kPsf1HeaderBytes = 4;
inline constexpr std::size_t kPsf2HeaderBytes = 32;

enum class PsfVersion { none, psf1, psf2 };

// Which version the file's magic names; none when it names neither.
PsfVersion psf_version(std::span<const std::uint8_t> bytes);

struct PsfHeader {
  std::size_t header_bytes = 0;  // where the glyphs start
  std::uint32_t glyph_count = 0;
  std::uint32_t glyph_bytes = 0;
  std::uint32_t height = 0;
  std::uint32_t width = 0;
  bool has_unicode_table = false;
};

// The header of a file whose magic names a PSF version; nullopt with `why` when it is truncated
// or its size does not fit the file.
std::optional<PsfHeader> read_psf_header(std::span<const std::uint8_t> bytes, std::string& why);

// For each glyph, the characters its Unicode table entry names on their own, in the table's order
// (the sequences after them left out); nullopt with `why` when the glyphs are cut short or the
// table is missing, cut short or not well formed.
using PsfCharacters = std::vector<std::vector<char32_t>>;
std::optional<PsfCharacters> read_psf_unicode_table(std::span<const std::uint8_t> bytes,
                                                    const PsfHeader& header, std::string& why);

}  // namespace mode13::authoring
