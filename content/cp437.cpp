// Code page 437 and its inverse.
#include "content/cp437.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace mode13 {
namespace {

// Byte -> Unicode. 00h-1Fh and 7Fh are the graphic shapes the adapter draws for those bytes,
// not the control functions ASCII gives them.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00h NUL ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h ↑ ↓ → ← ∟ ↔ ▲ ▼
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20h SP ! " # $ % & '
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28h ( ) * + , - . /
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30h 0 1 2 3 4 5 6 7
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38h 8 9 : ; < = > ?
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40h @ A B C D E F G
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48h H I J K L M N O
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50h P Q R S T U V W
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58h X Y Z [ \ ] ^ _
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60h ` a b c d e f g
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68h h i j k l m n o
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70h p q r s t u v w
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78h x y z { | } ~ ⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h ° ∙ · √ ⁿ ² ■ NBSP
};

struct InverseEntry {
  char32_t code_point;
  std::uint8_t byte;
};

// Characters code page 437 has no glyph for, but which are the same shape as one it has and are
// what authors tend to type when they mean that glyph.
constexpr InverseEntry kAliases[] = {
    // Greek small beta. The adapter has no beta; its ß (E1h) is the glyph used for it in
    // technical text.
    {0x03B2, 0xE1},
    // N-ary summation. Drawn with the capital sigma at E4h.
    {0x2211, 0xE4},
    // Greek small mu. The same letter as the micro sign U+00B5 at E6h.
    {0x03BC, 0xE6},
    // Phi symbol, empty set and diameter sign: all written with the phi at EDh, a circle
    // crossed by a stroke.
    {0x03D5, 0xED},
    {0x2205, 0xED},
    {0x2300, 0xED},
    // Element of and small element of: written with the epsilon at EEh.
    {0x2208, 0xEE},
    {0x220A, 0xEE},
};

// 20h-7Eh map to themselves and are handled without the table.
constexpr char32_t kAsciiFirst = 0x20;
constexpr char32_t kAsciiLast = 0x7E;
constexpr std::size_t kAsciiCount = kAsciiLast - kAsciiFirst + 1;

constexpr bool is_ascii(char32_t c) {
  return c >= kAsciiFirst && c <= kAsciiLast;
}

// Unicode -> byte for everything outside 20h-7Eh, sorted by code point.
constexpr auto kInverse = [] {
  std::array<InverseEntry, kCp437.size() - kAsciiCount + std::size(kAliases)> out{};
  std::size_t n = 0;
  for (std::size_t b = 0; b < kCp437.size(); ++b) {
    if (!is_ascii(static_cast<char32_t>(b))) {
      out[n++] = {kCp437[b], static_cast<std::uint8_t>(b)};
    }
  }
  for (const InverseEntry& alias : kAliases) out[n++] = alias;
  std::sort(out.begin(), out.end(), [](const InverseEntry& a, const InverseEntry& b) {
    return a.code_point < b.code_point;
  });
  return out;
}();

constexpr bool ascii_maps_to_itself() {
  for (char32_t c = kAsciiFirst; c <= kAsciiLast; ++c) {
    if (kCp437[c] != c) return false;
  }
  return true;
}

// Strictly increasing code points: no character maps to two bytes, and nothing in the table
// lands in the range the fast path answers.
constexpr bool inverse_is_unambiguous() {
  for (std::size_t i = 0; i < kInverse.size(); ++i) {
    if (is_ascii(kInverse[i].code_point)) return false;
    if (i > 0 && kInverse[i - 1].code_point >= kInverse[i].code_point) return false;
  }
  return true;
}

static_assert(ascii_maps_to_itself());
static_assert(inverse_is_unambiguous());

}  // namespace

const std::array<char32_t, 256> cp437_to_unicode = kCp437;

std::optional<std::uint8_t> unicode_to_cp437(char32_t c) {
  if (is_ascii(c)) return static_cast<std::uint8_t>(c);
  const auto it = std::lower_bound(
      kInverse.begin(), kInverse.end(), c,
      [](const InverseEntry& entry, char32_t value) { return entry.code_point < value; });
  if (it == kInverse.end() || it->code_point != c) return std::nullopt;
  return it->byte;
}

}  // namespace mode13
