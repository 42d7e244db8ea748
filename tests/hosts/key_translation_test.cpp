/*
 * Checks two translators that turn host input into the scan code and character of a BIOS
 * keystroke: one takes a single SDL key event, the other a string of terminal bytes. Each test
 * walks a table of inputs and expected pairs. An SDL key gives one keystroke or none, while
 * terminal bytes may give several, plus an interrupt flag.
 */
#include <gtest/gtest.h>

#include "host/desktop/sdl_keys.hpp"
#include "host/realtime/us_keyboard.hpp"
#include "host/terminal/tty_keys.hpp"

namespace mode13::host {
namespace {

struct Expected {
  int scan;  // -1: no keystroke
  int character;
};

// Flattens "no keystroke" to scan -1, so that one comparison covers both outcomes. Scan 0 could
// not stand for it: the terminal table expects 0 for characters such as é.
Expected from(const std::optional<Keystroke>& k) {
  return k ? Expected{k->scan, k->character} : Expected{-1, 0};
}

TEST(KeyTranslation, SdlKeysBecomeBiosKeystrokes) {
  struct Case {
    SDL_Scancode code;
    Uint16 mod;
    Expected bios;
  };
  // Shift and Caps Lock cancel out on letters, so A with both gives 'a'. Ctrl gives a letter's
  // place in the alphabet: Z is the 26th, 0x1A. Keypad 7 keeps scan 0x47 either way; Num Lock
  // decides between '7' and 0.
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, KMOD_NONE, {0x39, 0x20}},
      {SDL_SCANCODE_A, KMOD_NONE, {0x1E, 'a'}},
      {SDL_SCANCODE_A, KMOD_LSHIFT, {0x1E, 'A'}},
      {SDL_SCANCODE_A, KMOD_CAPS, {0x1E, 'A'}},
      {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, {0x1E, 'a'}},
      {SDL_SCANCODE_A, KMOD_LCTRL, {0x1E, 0x01}},
      {SDL_SCANCODE_Z, KMOD_RCTRL, {0x2C, 0x1A}},
      {SDL_SCANCODE_X, KMOD_LALT, {0x2D, 0x00}},
      {SDL_SCANCODE_1, KMOD_LSHIFT, {0x02, '!'}},
      {SDL_SCANCODE_2, KMOD_CAPS, {0x03, '2'}},  // Caps Lock shifts letters only
      {SDL_SCANCODE_SLASH, KMOD_LSHIFT, {0x35, '?'}},
      {SDL_SCANCODE_RETURN, KMOD_NONE, {0x1C, 0x0D}},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, {0x01, 0x1B}},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, {0x0E, 0x08}},
      {SDL_SCANCODE_F1, KMOD_NONE, {0x3B, 0}},
      {SDL_SCANCODE_F10, KMOD_LSHIFT, {0x5D, 0}},
      {SDL_SCANCODE_F2, KMOD_LALT, {0x69, 0}},
      {SDL_SCANCODE_UP, KMOD_NONE, {0x48, 0}},
      {SDL_SCANCODE_DELETE, KMOD_NONE, {0x53, 0}},
      {SDL_SCANCODE_KP_7, KMOD_NUM, {0x47, '7'}},
      {SDL_SCANCODE_KP_7, KMOD_NONE, {0x47, 0}},
      {SDL_SCANCODE_KP_0, KMOD_NUM, {0x52, '0'}},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, {0x1C, 0x0D}},
      // Shift, Ctrl and Alt alone, and the lock keys, give none.
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, {-1, 0}},
      {SDL_SCANCODE_RCTRL, KMOD_RCTRL, {-1, 0}},
      {SDL_SCANCODE_LALT, KMOD_LALT, {-1, 0}},
      {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, {-1, 0}},
      {SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, {-1, 0}},
  };
  for (const Case& c : cases) {
    // Zeroed, so the key's sym stays 0 and the result must come from the scancode and modifiers
    // alone.
    SDL_Keysym key{};
    key.scancode = c.code;
    key.mod = c.mod;
    const Expected got = from(bios_keystroke(key));
    EXPECT_EQ(got.scan, c.bios.scan) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
    EXPECT_EQ(got.character, c.bios.character) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
  }
}

TEST(KeyTranslation, TerminalBytesBecomeBiosKeystrokes) {
  struct Case {
    const char* bytes;
    std::vector<Expected> keys;
    // Set by the byte 0x03, which adds no keystroke: "a\x03" expects just the 'a' and true.
    bool interrupt;
  };
  const Case cases[] = {
      {" ", {{0x39, 0x20}}, false},
      {"aZ\r", {{0x1E, 'a'}, {0x2C, 'Z'}, {0x1C, 0x0D}}, false},
      {"\x7f\t", {{0x0E, 0x08}, {0x0F, '\t'}}, false},
      {"\x01", {{0x1E, 0x01}}, false},
      {"\x1b", {{0x01, 0x1B}}, false},
      {"\x1b[A\x1b[D", {{0x48, 0}, {0x4B, 0}}, false},
      {"\x1bOP\x1b[21~", {{0x3B, 0}, {0x44, 0}}, false},
      {"\x1b[5;3~", {{0x01, 0x1B}}, false},  // unknown sequences still count as a key
      {"\xc3\xa9", {{0, 0x82}}, false},      // é through code page 437
      {"\xe2\x82\xac", {{0, 0}}, false},     // a character without a code page 437 form
      {"\xff", {{0, 0xFF}}, false},          // not UTF-8 at all
      {"\x1c", {{0, 0x1C}}, false},
      {"a\x03", {{0x1E, 'a'}}, true},
  };
  for (const Case& c : cases) {
    const TtyInput input = decode_tty_input(c.bytes);
    // Must stop the test on a mismatch, because the loop indexes the decoded keys by the expected
    // count.
    ASSERT_EQ(input.keys.size(), c.keys.size()) << c.bytes;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(input.keys[i].scan, c.keys[i].scan) << c.bytes << " key " << i;
      EXPECT_EQ(input.keys[i].character, c.keys[i].character) << c.bytes << " key " << i;
    }
    EXPECT_EQ(input.interrupt, c.interrupt) << c.bytes;
  }
}

}  // namespace
}  // namespace mode13::host
