#pragma once

// What a view shows, so that it draws a refresh only when it looks different from the last one
// drawn: the monitor repeats most refreshes unchanged.

#include <cstdint>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::host {

class ShownScreen {
 public:
  // True when refresh `frame` of `screen` must be drawn: nothing is shown yet, a redraw was
  // asked for, or it looks different from what is shown. It then counts as shown.
  bool take(std::uint64_t frame, const pc::VgaState& screen);

  // The next refresh is drawn whatever it shows (the view was disturbed or starts afresh).
  void invalidate() { redraw_ = true; }

  // What is shown: refresh frame() of screen(); frame() is 0 while nothing is.
  std::uint64_t frame() const { return frame_; }
  const pc::VgaState& screen() const { return screen_; }

 private:
  pc::VgaState screen_;
  std::uint64_t frame_ = 0;
  bool redraw_ = true;
};

}  // namespace mode13::host
