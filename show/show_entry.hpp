#pragma once

// The program entry and the phases it runs, from the DOS text screen to the closing message.
// Each phase needs `show.video` and `show.services` set.

#include <cstdint>

#include "show/show.hpp"

namespace mode13 {

// The whole show: every phase below in order. It never returns; the process ends through
// exit_process(0).
void run_show(Show& show);

// Opening: the opening effect on the text screen as the program finds it; it makes the closing
// message readable, once per run.
void run_opening(Show& show);

// Set-up: graphics mode, the tune prepared, then its tick handler installed (the handler finds
// the tune prepared when it first runs), and the picture's palette in the DAC.
void run_set_up(Show& show);

// Entry: the entry effect brings the picture in, then the scroller's font is selected before the
// first frame.
void run_entry(Show& show);

// Start-up: opening, set-up and entry; afterwards the show stands where its first frame finds it.
void run_start_up(Show& show);

// Running: one frame, then a look at the keyboard, until a key waits; the poll never waits.
void run_main_loop(Show& show);

// Closing: exactly one keystroke is consumed, the picture cleared (unless the closing effect is
// the fade to black) and the closing effect run.
void run_closing(Show& show);

// Shutdown: the tick handler goes before the speaker is silenced, so that no tick can sound it
// again; text mode, the closing message, one carriage return, and the process ends with 0.
void run_shutdown(Show& show);

// All 256 DAC entries from the picture's palette, entry 0 first.
void set_picture_palette(Show& show);

// Effect selectors are 8-bit values widened to signed 16-bit numbers before they pick an effect.
constexpr std::int16_t widen_selector(std::uint8_t selector) {
  return static_cast<std::int8_t>(selector);
}

}  // namespace mode13
