/*
 * Turns a frontend's key code into the description of a key on a US keyboard, from which
 * bios_keystroke makes the keystroke. The place is found first: printable codes are searched for
 * in the keyboard layout, keypad digits and function keys are computed, and the rest are looked up
 * in a table. The modifier bits are added only once the key has a place.
 */
#include "host/libretro/retro_keys.hpp"

#include "host/libretro/libretro_abi.hpp"
#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

using Place = KeyPress::Place;

// A key that gives a character has it in `legend`, with 0 in `number`; a grey key has legend 0 and
// its scan code in `number`.
struct NamedKey {
  unsigned code;
  Place place;
  char legend;
  int number;
};

// The keys past the printable characters that have a BIOS code.
constexpr NamedKey kNamedKeys[] = {
    {retrok::kBackspace, Place::main_block, 0x08, 0},
    {retrok::kTab, Place::main_block, '\t', 0},
    {retrok::kReturn, Place::main_block, '\r', 0},
    {retrok::kEscape, Place::main_block, 0x1B, 0},
    {retrok::kKeypadPeriod, Place::keypad, '.', 0},
    {retrok::kKeypadDivide, Place::keypad, '/', 0},
    {retrok::kKeypadMultiply, Place::keypad, '*', 0},
    {retrok::kKeypadMinus, Place::keypad, '-', 0},
    {retrok::kKeypadPlus, Place::keypad, '+', 0},
    {retrok::kKeypadEnter, Place::keypad, '\r', 0},
    {retrok::kDelete, Place::grey, 0, scan::kDelete},
    {retrok::kUp, Place::grey, 0, scan::kUp},
    {retrok::kDown, Place::grey, 0, scan::kDown},
    {retrok::kRight, Place::grey, 0, scan::kRight},
    {retrok::kLeft, Place::grey, 0, scan::kLeft},
    {retrok::kInsert, Place::grey, 0, scan::kInsert},
    {retrok::kHome, Place::grey, 0, scan::kHome},
    {retrok::kEnd, Place::grey, 0, scan::kEnd},
    {retrok::kPageUp, Place::grey, 0, scan::kPageUp},
    {retrok::kPageDown, Place::grey, 0, scan::kPageDown},
};

// Where the key is on a US keyboard; false for a key without a BIOS code. A printable code that
// only a shifted key gives ('!', 'A') is that key with Shift.
bool place_key(unsigned code, KeyPress& press) {
  if (code >= retrok::kSpace && code < retrok::kDelete) {
    const char c = static_cast<char>(code);
    for (const UsKey& key : us_keys()) {
      if (key.normal == c || key.shifted == c) {
        press.place = Place::main_block;
        press.legend = key.normal;
        // On a US layout '!' matches the shifted side of the '1' key, so the legend is '1' and
        // shift is true; '1' itself leaves shift false.
        press.shift = key.normal != c;
        return true;
      }
    }
    return false;
  }
  if (code >= retrok::kKeypad0 && code <= retrok::kKeypad0 + 9) {
    press.place = Place::keypad;
    press.legend = static_cast<char>('0' + (code - retrok::kKeypad0));
    return true;
  }
  // Ten keys only: 291 gives number 10, while 292 (F11) falls through to the table, is not there
  // and returns false.
  if (code >= retrok::kF1 && code < retrok::kF1 + 10) {
    press.place = Place::function;
    press.number = static_cast<int>(code - retrok::kF1) + 1;
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (k.code != code) continue;
    press.place = k.place;
    press.legend = k.legend;
    press.number = k.number;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Keystroke> retro_keystroke(unsigned keycode, std::uint16_t modifiers) {
  KeyPress press;
  if (!place_key(keycode, press)) return std::nullopt;
  // Or-ed, so that the Shift place_key inferred from the code survives when the frontend sends no
  // Shift bit.
  press.shift = press.shift || (modifiers & retrokmod::kShift) != 0;
  press.ctrl = (modifiers & retrokmod::kCtrl) != 0;
  press.alt = (modifiers & retrokmod::kAlt) != 0;
  press.caps_lock = (modifiers & retrokmod::kCapsLock) != 0;
  press.num_lock = (modifiers & retrokmod::kNumLock) != 0;
  return bios_keystroke(press);
}

}  // namespace mode13::host
