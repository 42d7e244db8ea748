/*
 * Compares a refresh with the last one drawn, and keeps a copy only when it must be drawn.
 */
#include "host/realtime/shown_screen.hpp"

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

bool ShownScreen::take(std::uint64_t frame, const pc::VgaState& screen) {
  if (frame_ && !redraw_ && pc::shows_same(screen, frame, screen_, frame_)) return false;
  screen_ = screen;
  frame_ = frame;
  redraw_ = false;
  return true;
}

}  // namespace mode13::host
