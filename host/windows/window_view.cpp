/*
 * Draws a refresh only when it changes the picture shown, and turns the window's messages into
 * keystrokes or a stop for the driver.
 */
#include "host/windows/window_view.hpp"

namespace mode13::host {

bool WindowView::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  if (shown_.take(frame, screen) == ShownScreen::Change::none) return true;
  pc::render_rgb(shown_.screen(), shown_.frame(), image_);
  window_.show(image_);
  return true;
}

void WindowView::poll(DriverControl& control) {
  window_.handle_messages();
  // Closing wins over waiting keystrokes: they stay undelivered.
  if (window_.closed()) {
    control.stop(0);
    return;
  }
  while (!window_.keys().empty()) {
    control.press_key(window_.keys().front());
    window_.keys().pop_front();
  }
}

}  // namespace mode13::host
