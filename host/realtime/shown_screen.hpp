#pragma once

// What a view shows, so that it draws a refresh only when it looks different from the last one
// drawn: the monitor repeats most refreshes unchanged.

#include <cstdint>

#include "machine/pc/software_pc.hpp"

namespace mode13::host {

class ShownScreen {
 public:
  // What drawing refresh `frame` of `screen` takes: nothing, when it looks as what is shown and
  // no redraw was asked for; only the palette, when its indices are those shown
  // (pc::same_indices); else the whole picture. Unless nothing, it then counts as shown.
  enum class Change { none, palette, picture };
  Change take(std::uint64_t frame, const pc::VgaState& screen);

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
