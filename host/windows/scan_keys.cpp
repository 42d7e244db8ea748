#include "host/windows/scan_keys.hpp"

#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

using Place = KeyPress::Place;

// The main block by scan code, as the keys are laid out on a US keyboard: what each shows
// unshifted, 0 where the code is no character key of the block.
constexpr char kMainBlock[0x3A] = {
    0,   0x1B, '1', '2', '3', '4', '5', '6', '7',  '8', '9', '0',  '-',  '=', 0x08, '\t',  // 00-0F
    'q', 'w',  'e', 'r', 't', 'y', 'u', 'i', 'o',  'p', '[', ']',  '\r', 0,   'a',  's',   // 10-1F
    'd', 'f',  'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,   '\\', 'z',  'x', 'c',  'v',   // 20-2F
    'b', 'n',  'm', ',', '.', '/', 0,   0,   0,    ' ',                                    // 30-39
};

// The keypad's keys 47h-53h without E0h, by the legend they carry; 0 for 4Ch's neighbours that
// it has not.
constexpr char kKeypad[] = {'7', '8', '9', '-', '4', '5', '6', '+', '1', '2', '3', '0', '.'};
constexpr unsigned kKeypadFirst = 0x47;

// Where the key is on a US keyboard; false for a key without a BIOS code.
bool place_key(unsigned scan, bool extended, KeyPress& press) {
  if (extended) {
    // E0h comes before the grey keys (the same codes as the keypad's), the keypad's Enter and /,
    // the right Ctrl and Alt, and the Windows keys.
    if (scan == 0x1C || scan == 0x35) {
      press.place = Place::keypad;
      press.legend = scan == 0x1C ? '\r' : '/';
      return true;
    }
    if (scan >= kKeypadFirst && scan <= 0x53 && scan != 0x4A && scan != 0x4C && scan != 0x4E) {
      press.place = Place::grey;
      press.number = static_cast<int>(scan);
      return true;
    }
    return false;
  }
  if (scan < sizeof kMainBlock && kMainBlock[scan]) {
    press.place = Place::main_block;
    press.legend = kMainBlock[scan];
    return true;
  }
  if (scan == 0x37) {
    press.place = Place::keypad;
    press.legend = '*';
    return true;
  }
  if (scan >= scan::kF1 && scan < scan::kF1 + 10u) {
    press.place = Place::function;
    press.number = static_cast<int>(scan - scan::kF1) + 1;
    return true;
  }
  if (scan >= kKeypadFirst && scan < kKeypadFirst + sizeof kKeypad) {
    press.place = Place::keypad;
    press.legend = kKeypad[scan - kKeypadFirst];
    return true;
  }
  return false;
}

}  // namespace

std::optional<Keystroke> scan_keystroke(unsigned scan, bool extended, unsigned modifiers) {
  KeyPress press;
  if (!place_key(scan, extended, press)) return std::nullopt;
  press.shift = modifiers & win_modifier::kShift;
  press.ctrl = modifiers & win_modifier::kCtrl;
  press.alt = modifiers & win_modifier::kAlt;
  press.caps_lock = modifiers & win_modifier::kCapsLock;
  press.num_lock = modifiers & win_modifier::kNumLock;
  return bios_keystroke(press);
}

}  // namespace mode13::host
