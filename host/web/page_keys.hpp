#pragma once

// The page's keyboard as the driver's input: the browser's key presses, named by the key's place
// (KeyboardEvent.code, whatever layout the viewer's keyboard has), turned into the BIOS keystrokes
// of a US keyboard, as the window gives them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "host/realtime/driver_parts.hpp"
#include "machine/machine_services.hpp"

namespace mode13::host {

// The modifier keys and locks of a key event, one bit each, as the page passes them.
namespace page_modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kCapsLock = 8;
inline constexpr unsigned kNumLock = 16;
}  // namespace page_modifier

// The BIOS keystroke of the key `code` ("KeyA", "Digit1", "Enter", "Numpad7", "ArrowUp", "F1"),
// none for a key without a BIOS code (Shift, Ctrl and Alt alone, the lock keys, F11, F12).
std::optional<Keystroke> page_keystroke(std::string_view code, unsigned modifiers);

class PageKeys final : public Input {
 public:
  // Keystrokes that wait for the driver; more are dropped, as a full keyboard buffer drops them.
  static constexpr std::size_t kMaxWaiting = 64;

  // A key went down in the page. True when it is a BIOS key: it then enters the keyboard
  // buffer at the driver's next poll, and the page keeps it from the browser.
  bool key_down(std::string_view code, unsigned modifiers);

  void poll(DriverControl& control) override;

 private:
  std::deque<Keystroke> waiting_;
};

}  // namespace mode13::host
