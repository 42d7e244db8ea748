#include <gtest/gtest.h>

#include "host/desktop/sdl_keys.hpp"
#include "host/realtime/us_keyboard.hpp"
#include "host/terminal/tty_keys.hpp"
#include "host/web/page_keys.hpp"
#include "host/windows/scan_keys.hpp"

namespace mode13::host {
namespace {

struct Expected {
  int scan;  // -1: no keystroke
  int character;
};

Expected from(const std::optional<Keystroke>& k) {
  return k ? Expected{k->scan, k->character} : Expected{-1, 0};
}

TEST(KeyTranslation, SdlKeysBecomeBiosKeystrokes) {
  struct Case {
    SDL_Scancode code;
    Uint16 mod;
    Expected bios;
  };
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
    SDL_Keysym key{};
    key.scancode = c.code;
    key.mod = c.mod;
    const Expected got = from(bios_keystroke(key));
    EXPECT_EQ(got.scan, c.bios.scan) << "scancode " << c.code << " mod " << c.mod;
    EXPECT_EQ(got.character, c.bios.character) << "scancode " << c.code << " mod " << c.mod;
  }
}

// The page names keys by KeyboardEvent.code: their place, whatever the viewer's layout. The same
// presses give the same keystrokes as in the window.
TEST(KeyTranslation, PageKeysBecomeTheWindowsBiosKeystrokes) {
  namespace m = page_modifier;
  struct Case {
    const char* code;
    unsigned modifiers;
    Expected bios;
  };
  const Case cases[] = {
      {"Space", 0, {0x39, 0x20}},
      {"KeyA", 0, {0x1E, 'a'}},
      {"KeyA", m::kShift, {0x1E, 'A'}},
      {"KeyA", m::kCapsLock, {0x1E, 'A'}},
      {"KeyA", m::kCapsLock | m::kShift, {0x1E, 'a'}},
      {"KeyA", m::kCtrl, {0x1E, 0x01}},
      {"KeyZ", m::kCtrl, {0x2C, 0x1A}},
      {"KeyX", m::kAlt, {0x2D, 0x00}},
      {"Digit1", m::kShift, {0x02, '!'}},
      {"Digit2", m::kCapsLock, {0x03, '2'}},
      {"Digit0", 0, {0x0B, '0'}},
      {"Slash", m::kShift, {0x35, '?'}},
      {"Quote", m::kShift, {0x28, '"'}},
      {"Backquote", 0, {0x29, '`'}},
      {"Enter", 0, {0x1C, 0x0D}},
      {"Escape", 0, {0x01, 0x1B}},
      {"Backspace", 0, {0x0E, 0x08}},
      {"Tab", 0, {0x0F, '\t'}},
      {"F1", 0, {0x3B, 0}},
      {"F10", m::kShift, {0x5D, 0}},
      {"F2", m::kAlt, {0x69, 0}},
      {"F3", m::kCtrl, {0x60, 0}},
      {"ArrowUp", 0, {0x48, 0}},
      {"Delete", 0, {0x53, 0}},
      {"PageDown", m::kShift, {0x51, 0}},
      {"Numpad7", m::kNumLock, {0x47, '7'}},
      {"Numpad7", 0, {0x47, 0}},
      {"Numpad0", m::kNumLock, {0x52, '0'}},
      {"NumpadDecimal", m::kNumLock, {0x53, '.'}},
      {"NumpadEnter", 0, {0x1C, 0x0D}},
      {"NumpadAdd", 0, {0x4E, '+'}},
      {"NumpadDivide", m::kAlt, {0x35, 0}},
      // Keys without a BIOS code here give none: modifiers and locks alone, F11 (fullscreen) and
      // F12, keys the US layout has not, and names that only look like keys.
      {"ShiftLeft", m::kShift, {-1, 0}},
      {"ControlRight", m::kCtrl, {-1, 0}},
      {"AltLeft", m::kAlt, {-1, 0}},
      {"CapsLock", 0, {-1, 0}},
      {"NumLock", 0, {-1, 0}},
      {"F11", 0, {-1, 0}},
      {"F12", 0, {-1, 0}},
      {"F0", 0, {-1, 0}},
      {"F1x", 0, {-1, 0}},
      {"IntlBackslash", 0, {-1, 0}},
      {"Keya", 0, {-1, 0}},
      {"KeyAB", 0, {-1, 0}},
      {"Digit", 0, {-1, 0}},
      {"", 0, {-1, 0}},
  };
  for (const Case& c : cases) {
    const Expected got = from(page_keystroke(c.code, c.modifiers));
    EXPECT_EQ(got.scan, c.bios.scan) << c.code << " modifiers " << c.modifiers;
    EXPECT_EQ(got.character, c.bios.character) << c.code << " modifiers " << c.modifiers;
  }
}

// The page's keys wait for the driver's poll and enter the keyboard buffer in order; a key
// without a BIOS code is left to the browser.
TEST(KeyTranslation, PageKeysReachTheShowInOrderAtThePoll) {
  struct Recorder final : DriverControl {
    std::vector<Keystroke> keys;
    void press_key(Keystroke key) override { keys.push_back(key); }
    void stop(int) override {}
    pc::Nanos now() const override { return 0; }
  };
  PageKeys page;
  EXPECT_TRUE(page.key_down("KeyH", page_modifier::kShift));
  EXPECT_FALSE(page.key_down("ShiftLeft", page_modifier::kShift));
  EXPECT_TRUE(page.key_down("KeyI", 0));
  Recorder control;
  page.poll(control);
  ASSERT_EQ(control.keys.size(), 2u);
  EXPECT_EQ(control.keys[0].character, 'H');
  EXPECT_EQ(control.keys[1].character, 'i');
  page.poll(control);
  EXPECT_EQ(control.keys.size(), 2u);
  // A page held up long keeps no more than a bounded number of keys waiting.
  for (std::size_t i = 0; i < 2 * PageKeys::kMaxWaiting; ++i) page.key_down("Space", 0);
  Recorder later;
  page.poll(later);
  EXPECT_EQ(later.keys.size(), PageKeys::kMaxWaiting);
}

// Windows names a key by the set-1 scan code the keyboard sent and whether E0h came first: its
// place, whatever the viewer's layout. The same presses give the same keystrokes as in the window.
TEST(KeyTranslation, WindowsScanCodesBecomeTheWindowsBiosKeystrokes) {
  namespace m = win_modifier;
  struct Case {
    unsigned scan;
    bool extended;
    unsigned modifiers;
    Expected bios;
  };
  const Case cases[] = {
      {0x39, false, 0, {0x39, 0x20}},
      {0x1E, false, m::kShift, {0x1E, 'A'}},
      {0x1E, false, m::kCapsLock | m::kShift, {0x1E, 'a'}},
      {0x2C, false, m::kCtrl, {0x2C, 0x1A}},
      {0x2D, false, m::kAlt, {0x2D, 0x00}},
      {0x02, false, m::kShift, {0x02, '!'}},
      {0x28, false, m::kShift, {0x28, '"'}},
      {0x2B, false, 0, {0x2B, '\\'}},
      {0x1C, false, 0, {0x1C, 0x0D}},
      {0x01, false, 0, {0x01, 0x1B}},
      {0x0E, false, 0, {0x0E, 0x08}},
      {0x0F, false, 0, {0x0F, '\t'}},
      {0x3B, false, 0, {0x3B, 0}},
      {0x44, false, m::kShift, {0x5D, 0}},
      {0x3C, false, m::kAlt, {0x69, 0}},
      // The keypad without E0h: digits by Num Lock, the others always.
      {0x47, false, m::kNumLock, {0x47, '7'}},
      {0x47, false, 0, {0x47, 0}},
      {0x52, false, m::kNumLock, {0x52, '0'}},
      {0x53, false, m::kNumLock, {0x53, '.'}},
      {0x4E, false, 0, {0x4E, '+'}},
      {0x4A, false, 0, {0x4A, '-'}},
      {0x37, false, 0, {0x37, '*'}},
      // With E0h: the grey keys, the keypad's Enter and /.
      {0x48, true, 0, {0x48, 0}},
      {0x47, true, m::kNumLock, {0x47, 0}},
      {0x53, true, 0, {0x53, 0}},
      {0x51, true, m::kShift, {0x51, 0}},
      {0x1C, true, 0, {0x1C, 0x0D}},
      {0x35, true, m::kAlt, {0x35, 0}},
      // No BIOS code here: Shift, Ctrl and Alt (left and right), the locks, F11, F12, the
      // Windows keys, Print Screen, the 102nd key, and codes no key sends.
      {0x2A, false, m::kShift, {-1, 0}},
      {0x1D, true, m::kCtrl, {-1, 0}},
      {0x38, false, m::kAlt, {-1, 0}},
      {0x38, true, m::kAlt, {-1, 0}},
      {0x3A, false, 0, {-1, 0}},
      {0x45, false, 0, {-1, 0}},
      {0x57, false, 0, {-1, 0}},
      {0x58, false, 0, {-1, 0}},
      {0x5B, true, 0, {-1, 0}},
      {0x37, true, 0, {-1, 0}},
      {0x56, false, 0, {-1, 0}},
      {0x4C, true, 0, {-1, 0}},
      {0x00, false, 0, {-1, 0}},
      {0xFF, false, 0, {-1, 0}},
      {0x1E, true, 0, {-1, 0}},
  };
  for (const Case& c : cases) {
    const Expected got = from(scan_keystroke(c.scan, c.extended, c.modifiers));
    EXPECT_EQ(got.scan, c.bios.scan) << std::hex << c.scan << " e0 " << c.extended;
    EXPECT_EQ(got.character, c.bios.character) << std::hex << c.scan << " e0 " << c.extended;
  }
  // Every character key of the US layout, by the scan code it sends.
  for (const UsKey& k : us_keys()) {
    const Expected got = from(scan_keystroke(k.scan, false, 0));
    EXPECT_EQ(got.scan, k.scan);
    EXPECT_EQ(got.character, static_cast<unsigned char>(k.normal)) << std::hex << int{k.scan};
  }
}

TEST(KeyTranslation, TerminalBytesBecomeBiosKeystrokes) {
  struct Case {
    const char* bytes;
    std::vector<Expected> keys;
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
