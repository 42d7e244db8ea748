// Code page 437: the character set built into the IBM PC's display adapters.
//
// The adapters draw every one of the 256 byte values as a glyph, so the control range 00h-1Fh
// and 7Fh have printable shapes (smileys, card suits, arrows, the "house" at 7Fh). The table
// here maps each byte to the Unicode character for the shape it shows, which is what the
// conversion of author text into screen bytes and the font converter both need.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace mode13 {

// cp437_to_unicode[b] is the Unicode character drawn for byte b. 00h maps to U+0000 and FFh to
// U+00A0 (no-break space); both are blank glyphs. 20h-7Eh are ASCII. All 256 entries are
// distinct, so the table can be inverted exactly.
extern const std::array<char32_t, 256> cp437_to_unicode;

// The byte that draws c, or nullopt if code page 437 has no glyph for it. This is the exact
// inverse of cp437_to_unicode, plus a handful of aliases for look-alike characters that authors
// commonly type instead (listed in cp437.cpp). Control characters other than U+0000 have no
// glyph of their own, so U+000A, U+007F and the like give nullopt.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);

}  // namespace mode13
