#pragma once

// Windows' key messages as the BIOS keystrokes of a US keyboard, as the window and the page give
// them. A key message names the key by its place: the scan code of set 1 that the keyboard sent
// (WM_KEYDOWN's lParam bits 16-23) and whether it came with the E0h prefix (bit 24), whatever
// layout the viewer's keyboard has. The translation needs nothing of Windows, so that it builds and
// is tested on every machine.

#include <cstdint>
#include <optional>

#include "machine/machine_services.hpp"

namespace mode13::host {

// The modifier keys and locks that go with a key message, one bit each (GetKeyState).
namespace win_modifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kCapsLock = 8;
inline constexpr unsigned kNumLock = 16;
}  // namespace win_modifier

// The BIOS keystroke of the key with set-1 scan code `scan` (`extended`: sent after E0h), none for
// a key without a BIOS code (Shift, Ctrl and Alt alone, the lock keys, F11, F12, the Windows keys).
std::optional<Keystroke> scan_keystroke(unsigned scan, bool extended, unsigned modifiers);

}  // namespace mode13::host
