/*
 * Compares a refresh with the last one drawn, of which it keeps a copy.
 */
#include "host/realtime/shown_screen.hpp"

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

ShownScreen::Change ShownScreen::take(std::uint64_t frame, const pc::VgaState& screen) {
  const bool indices = frame_ && pc::same_indices(screen, frame, screen_, frame_);
  // A blanked screen shows no colours, so a changed DAC alone needs no drawing.
  if (indices && !redraw_ && (screen.sequencer.blanked() || screen.dac == screen_.dac))
    return Change::none;
  screen_ = screen;
  frame_ = frame;
  redraw_ = false;
  return indices ? Change::palette : Change::picture;
}

}  // namespace mode13::host
