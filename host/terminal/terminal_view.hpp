#pragma once

// The controlling terminal as the driver's view: taken over for the run, drawn every second
// refresh (35 a second) with only the cells that changed, so that the picture keeps up over a slow
// connection; given back at the end with the final text screen left readable on the terminal's
// main screen, as on the DOS screen.

#include <cstdint>
#include <string>

#include "host/realtime/driver_parts.hpp"
#include "host/terminal/terminal_picture.hpp"
#include "host/terminal/tty.hpp"

namespace mode13::host {

class TerminalView final : public View {
 public:
  explicit TerminalView(Tty& tty) : tty_(tty) {}

  // The terminal changed its size: everything is drawn again at the new size.
  void resized();

  void begin_run() override;
  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;
  void end_run(const RunEnd& end) override;

 private:
  Tty& tty_;
  Tty::Size size_;
  TerminalPicture picture_;
  bool lost_ = false;  // the terminal took no more
};

// The final text screen as UTF-8 lines, trailing blanks and trailing blank rows left out.
std::string text_screen_lines(const pc::VgaState& vga);

}  // namespace mode13::host
