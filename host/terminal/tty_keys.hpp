#pragma once

// Turns what a terminal sends for key presses (bytes, UTF-8 and escape sequences) into BIOS
// keystrokes.

#include <string_view>
#include <vector>

#include "machine/machine_services.hpp"

namespace mode13::host {

struct TtyInput {
  std::vector<Keystroke> keys;
  bool interrupt = false;  // Ctrl+C: the viewer wants out
};

// Decodes one read's worth of bytes. An escape sequence the decoder does not know still counts as
// a key press (Escape), so that any key ends the show.
TtyInput decode_tty_input(std::string_view bytes);

}  // namespace mode13::host
