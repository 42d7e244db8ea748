/*
 * Turns the driver's refreshes into window draws, skipping those for which shown_ reports no
 * change.
 */
#include "host/desktop/window_view.hpp"

namespace mode13::host {

bool WindowView::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  // True for frames 0, 70, 140; it comes before take() so that this same refresh sees the
  // invalidation.
  if (frame % kFullRedrawFrames == 0) invalidate();
  switch (shown_.take(frame, screen)) {
    case ShownScreen::Change::none:
      return true;
    case ShownScreen::Change::palette:  // a fade or a colour cycle: the indices stay
      pc::render_palette(screen, image_);
      break;
    case ShownScreen::Change::picture:
      pc::render_indexed(screen, frame, pc::kTextCellWidth, image_);
      break;
  }
  window_.show(image_);
  return true;
}

void WindowView::invalidate() {
  window_.invalidate();
  shown_.invalidate();
}

// The window invalidates itself here, so only shown_ is left to reset.
void WindowView::toggle_fullscreen() {
  window_.toggle_fullscreen();
  shown_.invalidate();
}

}  // namespace mode13::host
