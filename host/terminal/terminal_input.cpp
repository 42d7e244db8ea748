/*
 * Each poll drains the terminal once, passes on a stop request first, then the keystrokes in the
 * order they came.
 */
#include "host/terminal/terminal_input.hpp"

#include "host/native/stop_signals.hpp"
#include "host/terminal/tty_keys.hpp"

namespace mode13::host {

void TerminalInput::poll(DriverControl& control) {
  const TtyInput input = decode_tty_input(tty_.read_available());
  if (input.interrupt) control.stop(signal_status(SIGINT));
  for (const Keystroke& key : input.keys) control.press_key(key);
}

}  // namespace mode13::host
