#pragma once

#include <SDL.h>

#include <optional>

#include "machine/machine_services.hpp"

namespace mode13::host {

// The BIOS keystroke that an SDL key press gives on a US keyboard, as interrupt 16h AH = 0 hands
// it over: scan code and character, with Shift, Caps Lock, Ctrl and Alt applied. Shift, Ctrl and
// Alt alone, the lock keys and keys without a BIOS code give none.
std::optional<Keystroke> bios_keystroke(const SDL_Keysym& key);

}  // namespace mode13::host
