/*
 * Translates an SDL key press into the keystroke a US keyboard would give through the BIOS.
 * place_key() works from the scancode, the key's position, so the layout set on the host has no
 * influence. It fills in the block and either a legend or a number; the modifiers are added after
 * that, and the KeyPress overload of bios_keystroke() works out the final codes.
 */
#include "host/desktop/sdl_keys.hpp"

#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

// The character a main-block key shows on a US keyboard, which names it in the US layout table.
char us_legend(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (code - SDL_SCANCODE_A));
  // SDL numbers the digit keys 1 to 9 and then 0, so 0 cannot be part of this range and has its
  // own case below. The keypad is ordered the same way.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (code - SDL_SCANCODE_1));
  switch (code) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_RETURN:
      return '\r';
    case SDL_SCANCODE_ESCAPE:
      return 0x1B;
    case SDL_SCANCODE_BACKSPACE:
      return 0x08;
    case SDL_SCANCODE_TAB:
      return '\t';
    case SDL_SCANCODE_SPACE:
      return ' ';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

// The keypad's keys by the legend they carry.
char keypad_legend(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return static_cast<char>('1' + (code - SDL_SCANCODE_KP_1));
  switch (code) {
    case SDL_SCANCODE_KP_0:
      return '0';
    case SDL_SCANCODE_KP_PERIOD:
      return '.';
    case SDL_SCANCODE_KP_ENTER:
      return '\r';
    case SDL_SCANCODE_KP_PLUS:
      return '+';
    case SDL_SCANCODE_KP_MINUS:
      return '-';
    case SDL_SCANCODE_KP_MULTIPLY:
      return '*';
    case SDL_SCANCODE_KP_DIVIDE:
      return '/';
    default:
      return 0;
  }
}

// The separate cursor and editing keys have no character to name them, so they are identified by
// their scan code instead.
struct GreyKey {
  SDL_Scancode code;
  std::uint8_t scan;
};

constexpr GreyKey kGreyKeys[] = {
    {SDL_SCANCODE_HOME, scan::kHome},     {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp}, {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},   {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_DOWN, scan::kDown},     {SDL_SCANCODE_PAGEDOWN, scan::kPageDown},
    {SDL_SCANCODE_INSERT, scan::kInsert}, {SDL_SCANCODE_DELETE, scan::kDelete},
};

// Where the key is on a US keyboard; false for a key without a BIOS code.
bool place_key(SDL_Scancode code, KeyPress& press) {
  // Zero means that the block does not have the key, which works because no legend is zero. A key
  // found in neither block goes on with legend 0, and its number identifies it.
  if ((press.legend = us_legend(code))) {
    press.place = KeyPress::Place::main_block;
    return true;
  }
  if ((press.legend = keypad_legend(code))) {
    press.place = KeyPress::Place::keypad;
    return true;
  }
  // SDL numbers F1 to F10 consecutively, so F1 gives 1 and F10 gives 10. F11 and F12 match nothing
  // here or below and give no keystroke.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    press.place = KeyPress::Place::function;
    press.number = 1 + (code - SDL_SCANCODE_F1);
    return true;
  }
  for (const GreyKey& k : kGreyKeys) {
    if (k.code != code) continue;
    press.place = KeyPress::Place::grey;
    press.number = k.scan;
    return true;
  }
  return false;
}

}  // namespace

std::optional<Keystroke> bios_keystroke(const SDL_Keysym& key) {
  KeyPress press;
  if (!place_key(key.scancode, press)) return std::nullopt;
  // The masks for Shift, Ctrl and Alt each cover the left and the right key, so either one counts.
  press.shift = key.mod & KMOD_SHIFT;
  press.ctrl = key.mod & KMOD_CTRL;
  press.alt = key.mod & KMOD_ALT;
  press.caps_lock = key.mod & KMOD_CAPS;
  press.num_lock = key.mod & KMOD_NUM;
  return bios_keystroke(press);
}

}  // namespace mode13::host
