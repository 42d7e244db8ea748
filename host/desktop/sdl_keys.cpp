#include "host/desktop/sdl_keys.hpp"

#include "host/realtime/us_keyboard.hpp"

namespace mode13::host {

namespace {

// The character a main-block key shows on a US keyboard, which names it in the US layout table.
char us_legend(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (code - SDL_SCANCODE_A));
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

struct NonCharacterKey {
  SDL_Scancode code;
  std::uint8_t scan;
  char character;  // what the key gives besides its scan code (keypad keys with Num Lock)
};

// Keypad, editing and cursor keys. Interrupt 16h AH = 0 reports the grey editing keys with the
// keypad's scan codes and character 0.
constexpr NonCharacterKey kOtherKeys[] = {
    {SDL_SCANCODE_KP_ENTER, scan::kEnter, '\r'},
    {SDL_SCANCODE_KP_PLUS, 0x4E, '+'},
    {SDL_SCANCODE_KP_MINUS, 0x4A, '-'},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, '*'},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, '/'},
    {SDL_SCANCODE_HOME, scan::kHome, 0},
    {SDL_SCANCODE_UP, scan::kUp, 0},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp, 0},
    {SDL_SCANCODE_LEFT, scan::kLeft, 0},
    {SDL_SCANCODE_RIGHT, scan::kRight, 0},
    {SDL_SCANCODE_END, scan::kEnd, 0},
    {SDL_SCANCODE_DOWN, scan::kDown, 0},
    {SDL_SCANCODE_PAGEDOWN, scan::kPageDown, 0},
    {SDL_SCANCODE_INSERT, scan::kInsert, 0},
    {SDL_SCANCODE_DELETE, scan::kDelete, 0},
};

// The keypad's digits and point: with Num Lock the character, without it the editing key.
constexpr std::uint8_t kKeypadScan[11] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D,
                                          0x47, 0x48, 0x49, 0x52, 0x53};  // 1-9, 0, .

}  // namespace

std::optional<Keystroke> bios_keystroke(const SDL_Keysym& key) {
  const SDL_Scancode code = key.scancode;
  const bool shift = key.mod & KMOD_SHIFT;
  const bool ctrl = key.mod & KMOD_CTRL;
  const bool alt = key.mod & KMOD_ALT;

  if (const char legend = us_legend(code)) {
    for (const UsKey& k : us_keys()) {
      if (k.normal != legend) continue;
      const bool letter = legend >= 'a' && legend <= 'z';
      if (alt) return Keystroke{k.scan, 0};
      if (ctrl) return Keystroke{k.scan, static_cast<std::uint8_t>(letter ? legend - 'a' + 1 : 0)};
      const bool upper = letter ? shift != static_cast<bool>(key.mod & KMOD_CAPS) : shift;
      return Keystroke{k.scan, static_cast<std::uint8_t>(upper ? k.shifted : k.normal)};
    }
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    // F1-F10 are 3Bh-44h; with Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h.
    const int n = code - SDL_SCANCODE_F1;
    const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : scan::kF1;
    return Keystroke{static_cast<std::uint8_t>(base + n), 0};
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD) {
    const int n = code - SDL_SCANCODE_KP_1;
    const bool num_lock = key.mod & KMOD_NUM;
    const char digit = n == 9 ? '0' : n == 10 ? '.' : static_cast<char>('1' + n);
    return Keystroke{kKeypadScan[n], static_cast<std::uint8_t>(num_lock && !alt ? digit : 0)};
  }
  for (const NonCharacterKey& k : kOtherKeys)
    if (k.code == code) return Keystroke{k.scan, static_cast<std::uint8_t>(alt ? 0 : k.character)};
  return std::nullopt;
}

}  // namespace mode13::host
