#include "host/realtime/us_keyboard.hpp"

#include <array>

namespace mode13::host {

namespace {

constexpr std::array<UsKey, 52> kKeys = {{
    {0x01, 0x1B, 0x1B}, {0x02, '1', '!'}, {0x03, '2', '@'},   {0x04, '3', '#'},   {0x05, '4', '$'},
    {0x06, '5', '%'},   {0x07, '6', '^'}, {0x08, '7', '&'},   {0x09, '8', '*'},   {0x0A, '9', '('},
    {0x0B, '0', ')'},   {0x0C, '-', '_'}, {0x0D, '=', '+'},   {0x0E, 0x08, 0x08}, {0x0F, '\t', 0},
    {0x10, 'q', 'Q'},   {0x11, 'w', 'W'}, {0x12, 'e', 'E'},   {0x13, 'r', 'R'},   {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},   {0x16, 'u', 'U'}, {0x17, 'i', 'I'},   {0x18, 'o', 'O'},   {0x19, 'p', 'P'},
    {0x1A, '[', '{'},   {0x1B, ']', '}'}, {0x1C, '\r', '\r'}, {0x1E, 'a', 'A'},   {0x1F, 's', 'S'},
    {0x20, 'd', 'D'},   {0x21, 'f', 'F'}, {0x22, 'g', 'G'},   {0x23, 'h', 'H'},   {0x24, 'j', 'J'},
    {0x25, 'k', 'K'},   {0x26, 'l', 'L'}, {0x27, ';', ':'},   {0x28, '\'', '"'},  {0x29, '`', '~'},
    {0x2B, '\\', '|'},  {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'},   {0x2E, 'c', 'C'},   {0x2F, 'v', 'V'},
    {0x30, 'b', 'B'},   {0x31, 'n', 'N'}, {0x32, 'm', 'M'},   {0x33, ',', '<'},   {0x34, '.', '>'},
    {0x35, '/', '?'},   {0x39, ' ', ' '},
}};

std::optional<Keystroke> find(char c) {
  for (const UsKey& k : kKeys)
    if (k.normal == c || k.shifted == c) return Keystroke{k.scan, static_cast<std::uint8_t>(c)};
  return std::nullopt;
}

struct KeypadKey {
  char legend;
  std::uint8_t scan;
  bool num_locked;  // the character only with Num Lock, else the editing key's character 0
};

// The keypad. Its digits and point give their character with Num Lock and act as the editing
// keys without it; the others always give theirs.
constexpr KeypadKey kKeypad[] = {
    {'1', 0x4F, true},  {'2', 0x50, true},  {'3', 0x51, true},  {'4', 0x4B, true},
    {'5', 0x4C, true},  {'6', 0x4D, true},  {'7', 0x47, true},  {'8', 0x48, true},
    {'9', 0x49, true},  {'0', 0x52, true},  {'.', 0x53, true},  {'\r', scan::kEnter, false},
    {'+', 0x4E, false}, {'-', 0x4A, false}, {'*', 0x37, false}, {'/', 0x35, false},
};

// The grey editing and cursor keys beside the main block.
constexpr std::uint8_t kGreyKeys[] = {scan::kHome,   scan::kUp,    scan::kPageUp, scan::kLeft,
                                      scan::kRight,  scan::kEnd,   scan::kDown,   scan::kPageDown,
                                      scan::kInsert, scan::kDelete};

std::optional<Keystroke> main_block_keystroke(const KeyPress& key) {
  for (const UsKey& k : kKeys) {
    if (k.normal != key.legend) continue;
    const bool letter = key.legend >= 'a' && key.legend <= 'z';
    if (key.alt) return Keystroke{k.scan, 0};
    if (key.ctrl)
      return Keystroke{k.scan, static_cast<std::uint8_t>(letter ? key.legend - 'a' + 1 : 0)};
    const bool upper = letter ? key.shift != key.caps_lock : key.shift;
    return Keystroke{k.scan, static_cast<std::uint8_t>(upper ? k.shifted : k.normal)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Keystroke> bios_keystroke(const KeyPress& key) {
  switch (key.place) {
    case KeyPress::Place::main_block:
      return main_block_keystroke(key);
    case KeyPress::Place::function: {
      // F1-F10 are 3Bh-44h; with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h.
      if (key.number < 1 || key.number > 10) return std::nullopt;
      const int base = key.alt ? 0x68 : key.ctrl ? 0x5E : key.shift ? 0x54 : scan::kF1;
      return Keystroke{static_cast<std::uint8_t>(base + key.number - 1), 0};
    }
    case KeyPress::Place::keypad:
      for (const KeypadKey& k : kKeypad) {
        if (k.legend != key.legend) continue;
        const bool gives = !key.alt && (!k.num_locked || key.num_lock);
        return Keystroke{k.scan, static_cast<std::uint8_t>(gives ? k.legend : 0)};
      }
      return std::nullopt;
    case KeyPress::Place::grey:
      // Interrupt 16h AH = 0 reports the grey editing keys with the keypad's scan codes and
      // character 0.
      for (const std::uint8_t grey : kGreyKeys)
        if (grey == key.number) return Keystroke{grey, 0};
      return std::nullopt;
  }
  return std::nullopt;
}

std::span<const UsKey> us_keys() {
  return kKeys;
}

std::optional<Keystroke> keystroke_for_ascii(char c) {
  if (c == 0x7F) c = 0x08;  // terminals send DEL for Backspace
  if (c == '\n') c = '\r';
  if (c >= 1 && c <= 26 && c != '\t' && c != '\r' && c != 0x08) {
    // Ctrl+letter: the letter's scan code with character 1-26.
    const auto letter = find(static_cast<char>('a' + c - 1));
    return Keystroke{letter->scan, static_cast<std::uint8_t>(c)};
  }
  return find(c);
}

}  // namespace mode13::host
