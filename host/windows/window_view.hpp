#pragma once

// The window as the driver's view and input: each refresh that looks different from the picture
// shown is drawn at once; the window's keys reach the keyboard, and closing it ends the run with
// status 0.

#include <cstdint>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/shown_screen.hpp"
#include "host/windows/window.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class WindowView final : public View, public Input {
 public:
  explicit WindowView(Window& window) : window_(window) {}

  void begin_run() override { shown_.invalidate(); }
  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;
  void poll(DriverControl& control) override;

 private:
  Window& window_;
  ShownScreen shown_;
  pc::RgbImage image_;
};

}  // namespace mode13::host
