/*
 * Turns a browser key code and its modifier bits into a BIOS keystroke and holds it until the
 * driver polls. The code string is first matched to a place on the keyboard with a legend or a
 * number, then the modifiers are added and bios_keystroke makes the result. Keystrokes join the
 * queue at the back and leave from the front, so the driver gets them in the order they were
 * pressed.
 */
#include "host/web/page_keys.hpp"

#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

// A row identifies its key by legend, with number 0, or by scan code in number, with legend 0, as
// the grey keys do.
struct NamedKey {
  std::string_view code;
  KeyPress::Place place;
  char legend;
  int number;
};

using Place = KeyPress::Place;

// The keys that KeyboardEvent.code names other than letters, digits and F1-F10.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", Place::main_block, '\r', 0},        {"Escape", Place::main_block, 0x1B, 0},
    {"Backspace", Place::main_block, 0x08, 0},    {"Tab", Place::main_block, '\t', 0},
    {"Space", Place::main_block, ' ', 0},         {"Minus", Place::main_block, '-', 0},
    {"Equal", Place::main_block, '=', 0},         {"BracketLeft", Place::main_block, '[', 0},
    {"BracketRight", Place::main_block, ']', 0},  {"Backslash", Place::main_block, '\\', 0},
    {"Semicolon", Place::main_block, ';', 0},     {"Quote", Place::main_block, '\'', 0},
    {"Backquote", Place::main_block, '`', 0},     {"Comma", Place::main_block, ',', 0},
    {"Period", Place::main_block, '.', 0},        {"Slash", Place::main_block, '/', 0},
    {"NumpadDecimal", Place::keypad, '.', 0},     {"NumpadEnter", Place::keypad, '\r', 0},
    {"NumpadAdd", Place::keypad, '+', 0},         {"NumpadSubtract", Place::keypad, '-', 0},
    {"NumpadMultiply", Place::keypad, '*', 0},    {"NumpadDivide", Place::keypad, '/', 0},
    {"Home", Place::grey, 0, scan::kHome},        {"ArrowUp", Place::grey, 0, scan::kUp},
    {"PageUp", Place::grey, 0, scan::kPageUp},    {"ArrowLeft", Place::grey, 0, scan::kLeft},
    {"ArrowRight", Place::grey, 0, scan::kRight}, {"End", Place::grey, 0, scan::kEnd},
    {"ArrowDown", Place::grey, 0, scan::kDown},   {"PageDown", Place::grey, 0, scan::kPageDown},
    {"Insert", Place::grey, 0, scan::kInsert},    {"Delete", Place::grey, 0, scan::kDelete},
};

// The one character after `prefix` in `code`, or 0.
char single_after(std::string_view code, std::string_view prefix) {
  // The exact length keeps longer names out: "Numpad7" after "Numpad" gives '7', but "NumpadEnter"
  // gives 0 and is left for the table.
  return code.size() == prefix.size() + 1 && code.starts_with(prefix) ? code.back() : 0;
}

// Where the key is on a US keyboard; false for a key without a BIOS code.
bool place_key(std::string_view code, KeyPress& press) {
  if (const char c = single_after(code, "Key"); c >= 'A' && c <= 'Z') {
    press.place = Place::main_block;
    // The legend is the lower-case letter, "KeyQ" giving 'q'; shift and caps lock travel
    // separately in press.
    press.legend = static_cast<char>(c - 'A' + 'a');
    return true;
  }
  if (const char c = single_after(code, "Digit"); c >= '0' && c <= '9') {
    press.place = Place::main_block;
    press.legend = c;
    return true;
  }
  if (const char c = single_after(code, "Numpad"); c >= '0' && c <= '9') {
    press.place = Place::keypad;
    press.legend = c;
    return true;
  }
  // "F10" is read digit by digit: 1, then 1 * 10 + 0 = 10. A number outside 1 to 10 has already
  // been stored in press when false is returned, so press has meaning only after true.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    for (const char c : code.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    press.place = Place::function;
    press.number = n;  // F11 and F12 have no BIOS code here
    return n >= 1 && n <= 10;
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

std::optional<Keystroke> page_keystroke(std::string_view code, unsigned modifiers) {
  KeyPress press;
  if (!place_key(code, press)) return std::nullopt;
  // The bits combine freely: modifiers 5 is 1 + 4, shift and alt.
  press.shift = modifiers & page_modifier::kShift;
  press.ctrl = modifiers & page_modifier::kCtrl;
  press.alt = modifiers & page_modifier::kAlt;
  press.caps_lock = modifiers & page_modifier::kCapsLock;
  press.num_lock = modifiers & page_modifier::kNumLock;
  return bios_keystroke(press);
}

bool PageKeys::key_down(std::string_view code, unsigned modifiers) {
  const std::optional<Keystroke> key = page_keystroke(code, modifiers);
  if (!key) return false;
  // With 64 keystrokes waiting the new one is dropped, yet the answer is still true, so the page
  // treats the key as taken.
  if (waiting_.size() < kMaxWaiting) waiting_.push_back(*key);
  return true;
}

void PageKeys::poll(DriverControl& control) {
  while (!waiting_.empty()) {
    control.press_key(waiting_.front());
    waiting_.pop_front();
  }
}

}  // namespace mode13::host
