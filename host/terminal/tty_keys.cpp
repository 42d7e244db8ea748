#include "host/terminal/tty_keys.hpp"

#include <cstdint>

#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kCtrlC = 0x03;

struct Sequence {
  std::string_view text;  // what follows ESC
  std::uint8_t scan;
};

// Cursor, editing and function keys as xterm-like terminals send them.
constexpr Sequence kSequences[] = {
    {"[A", scan::kUp},       {"[B", scan::kDown},     {"[C", scan::kRight},
    {"[D", scan::kLeft},     {"[H", scan::kHome},     {"[F", scan::kEnd},
    {"OA", scan::kUp},       {"OB", scan::kDown},     {"OC", scan::kRight},
    {"OD", scan::kLeft},     {"OH", scan::kHome},     {"OF", scan::kEnd},
    {"[1~", scan::kHome},    {"[2~", scan::kInsert},  {"[3~", scan::kDelete},
    {"[4~", scan::kEnd},     {"[5~", scan::kPageUp},  {"[6~", scan::kPageDown},
    {"OP", scan::kF1},       {"OQ", scan::kF1 + 1},   {"OR", scan::kF1 + 2},
    {"OS", scan::kF1 + 3},   {"[15~", scan::kF1 + 4}, {"[17~", scan::kF1 + 5},
    {"[18~", scan::kF1 + 6}, {"[19~", scan::kF1 + 7}, {"[20~", scan::kF1 + 8},
    {"[21~", scan::kF1 + 9},
};

// The length of the escape sequence at the start of `rest` (after ESC): CSI is "[" then
// parameters and one final byte 40h-7Eh; SS3 is "O" and one byte.
std::size_t sequence_length(std::string_view rest) {
  if (rest.empty()) return 0;
  if (rest[0] == 'O') return rest.size() >= 2 ? 2 : 1;
  if (rest[0] != '[') return 0;
  for (std::size_t i = 1; i < rest.size(); ++i)
    if (rest[i] >= 0x40 && rest[i] <= 0x7E) return i + 1;
  return rest.size();
}

}  // namespace

TtyInput decode_tty_input(std::string_view bytes) {
  TtyInput input;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char c = bytes[pos];
    if (c == kCtrlC) {
      input.interrupt = true;
      ++pos;
      continue;
    }
    if (c == kEsc) {
      const std::string_view rest = bytes.substr(pos + 1);
      const std::size_t n = sequence_length(rest);
      std::uint8_t scan = scan::kEscape;
      std::uint8_t character = 0x1B;
      for (const Sequence& s : kSequences)
        if (rest.substr(0, n) == s.text) scan = s.scan, character = 0;
      input.keys.push_back({scan, character});
      pos += 1 + n;
      continue;
    }
    // Every byte is some key press: one the US layout does not name comes with no scan code.
    const Keystroke unnamed{0, static_cast<std::uint8_t>(c)};
    if (static_cast<unsigned char>(c) < 0x80) {
      input.keys.push_back(keystroke_for_ascii(c).value_or(unnamed));
      ++pos;
      continue;
    }
    // A character beyond ASCII gives its code page 437 byte with no scan code, as a keyboard
    // with that key would through the BIOS's character tables; one without a form still counts.
    const auto cp = next_code_point(bytes, pos);
    if (!cp) {
      input.keys.push_back(unnamed);
      ++pos;
      continue;
    }
    input.keys.push_back({0, unicode_to_cp437(*cp).value_or(0)});
  }
  return input;
}

}  // namespace mode13::host
