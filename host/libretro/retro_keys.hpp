#pragma once

// The frontend's keyboard events as the BIOS keystrokes of a US keyboard, as the window, the page
// and the Windows program give them. A libretro key code names the key by what its cap shows
// unshifted ('a', '1', '/'), or by its name past 255 (keypad keys, cursor keys, F1-F15); the
// modifier bits come with it.

#include <cstdint>
#include <optional>

#include "machine/machine_services.hpp"

namespace mode13::host {

// The BIOS keystroke of the key `keycode` (a retro_key) with `modifiers` (retro_mod bits); none
// for a key without a BIOS code (Shift, Ctrl and Alt alone, the lock keys, F11-F15, the Windows
// keys).
std::optional<Keystroke> retro_keystroke(unsigned keycode, std::uint16_t modifiers);

}  // namespace mode13::host
