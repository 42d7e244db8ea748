// The frontend's keys reach the show as the same BIOS keystrokes as the page's (and so the
// window's and the Windows program's): by the key's place on a US keyboard, with the modifiers.

#include "host/libretro/retro_keys.hpp"

#include <gtest/gtest.h>

#include "host/libretro/libretro_abi.hpp"
#include "host/web/page_keys.hpp"

namespace mode13::host {
namespace {

TEST(LibretroKeys, GiveThePagesKeystrokeForTheSameKey) {
  namespace pm = page_modifier;
  struct Case {
    unsigned keycode;
    std::uint16_t modifiers;
    const char* code;  // KeyboardEvent.code of the same key
    unsigned page_modifiers;
  } cases[] = {
      {'a', 0, "KeyA", 0},
      {'a', retrokmod::kShift, "KeyA", pm::kShift},
      {'a', retrokmod::kCapsLock, "KeyA", pm::kCapsLock},
      {'a', retrokmod::kCtrl, "KeyA", pm::kCtrl},
      {'a', retrokmod::kAlt, "KeyA", pm::kAlt},
      {'A', 0, "KeyA", pm::kShift},  // a shifted character is its key with Shift
      {'1', 0, "Digit1", 0},
      {'!', 0, "Digit1", pm::kShift},
      {'/', 0, "Slash", 0},
      {'`', 0, "Backquote", 0},
      {' ', 0, "Space", 0},
      {retrok::kReturn, 0, "Enter", 0},
      {retrok::kEscape, 0, "Escape", 0},
      {retrok::kBackspace, 0, "Backspace", 0},
      {retrok::kTab, retrokmod::kShift, "Tab", pm::kShift},
      {retrok::kDelete, 0, "Delete", 0},
      {retrok::kKeypad0 + 7, 0, "Numpad7", 0},
      {retrok::kKeypad0 + 7, retrokmod::kNumLock, "Numpad7", pm::kNumLock},
      {retrok::kKeypadEnter, 0, "NumpadEnter", 0},
      {retrok::kKeypadPeriod, retrokmod::kNumLock, "NumpadDecimal", pm::kNumLock},
      {retrok::kKeypadMultiply, 0, "NumpadMultiply", 0},
      {retrok::kUp, 0, "ArrowUp", 0},
      {retrok::kLeft, retrokmod::kCtrl, "ArrowLeft", pm::kCtrl},
      {retrok::kPageDown, 0, "PageDown", 0},
      {retrok::kHome, 0, "Home", 0},
      {retrok::kInsert, 0, "Insert", 0},
      {retrok::kF1, 0, "F1", 0},
      {retrok::kF1 + 9, retrokmod::kAlt, "F10", pm::kAlt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::optional<Keystroke> want = page_keystroke(c.code, c.page_modifiers);
    ASSERT_TRUE(want);
    const std::optional<Keystroke> got = retro_keystroke(c.keycode, c.modifiers);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->scan, want->scan);
    EXPECT_EQ(got->character, want->character);
  }
}

TEST(LibretroKeys, KeysWithoutABiosCodeGiveNone) {
  // F11, F12, Shift, Ctrl, Alt alone, the locks, and codes no key has.
  for (const unsigned keycode : {retrok::kF1 + 10, retrok::kF1 + 11, 300u, 301u, 303u, 304u, 306u,
                                 308u, 0u, 1u, 200u, 4000u})
    EXPECT_FALSE(retro_keystroke(keycode, 0)) << keycode;
}

}  // namespace
}  // namespace mode13::host
