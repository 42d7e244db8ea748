#pragma once

// The terminal's keyboard as the driver's input: what the terminal sent since the last poll,
// decoded into BIOS keystrokes; Ctrl+C ends the run as SIGINT would.

#include "host/realtime/driver_parts.hpp"
#include "host/terminal/tty.hpp"

namespace mode13::host {

class TerminalInput final : public Input {
 public:
  explicit TerminalInput(Tty& tty) : tty_(tty) {}
  void poll(DriverControl& control) override;

 private:
  Tty& tty_;
};

}  // namespace mode13::host
