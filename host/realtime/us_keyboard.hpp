#pragma once

// The US keyboard layout as the BIOS reports it: for each key its scan code (set 1 make code)
// and the characters it gives alone and with Shift; and a key press with its modifiers, as any
// window system or browser reports it, turned into the BIOS keystroke.

#include <cstdint>
#include <optional>
#include <span>

#include "machine/machine_services.hpp"

namespace mode13::host {

struct UsKey {
  std::uint8_t scan;
  char normal;  // 0: the key gives no character
  char shifted;
};

// Every character key of the main block, as interrupt 16h AH = 0 hands it over.
std::span<const UsKey> us_keys();

// The keystroke that typing the ASCII character c gives on a US keyboard: printable characters,
// Enter (CR), Tab, Backspace (BS or DEL), Escape, and Ctrl+letter (1-26).
std::optional<Keystroke> keystroke_for_ascii(char c);

// A key press on a US keyboard, named by the key's place whatever system reported it.
struct KeyPress {
  enum class Place : std::uint8_t {
    main_block,  // `legend`: what the key shows unshifted ('a', '1', '/', ' '), or Enter '\r',
                 // Escape 1Bh, Backspace 08h, Tab '\t'
    function,    // `number`: F1-F10
    keypad,      // `legend`: '0'-'9', '.', '+', '-', '*', '/', or Enter '\r'
    grey,        // `number`: the scan code of an editing or cursor key (scan::kHome, ...)
  };
  Place place = Place::main_block;
  char legend = 0;
  int number = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool caps_lock = false;
  bool num_lock = false;
};

// The BIOS keystroke of a key press, as interrupt 16h AH = 0 hands it over: scan code and
// character, with Shift, Caps Lock, Num Lock, Ctrl and Alt applied. None for a key without a
// BIOS code.
std::optional<Keystroke> bios_keystroke(const KeyPress& key);

// Scan codes of keys that give no character.
namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1-F10 are 3Bh-44h
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

}  // namespace mode13::host
