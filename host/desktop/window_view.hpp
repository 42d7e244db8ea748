#pragma once

// The window as the driver's view: each refresh that looks different from the last is drawn,
// and once a second everything is drawn again.

#include <cstdint>

#include "host/desktop/window.hpp"
#include "host/realtime/driver_parts.hpp"
#include "host/realtime/shown_screen.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class WindowView final : public View {
 public:
  // Once a second the whole window is drawn again, which repairs anything the display server
  // dropped (drawing that reached the window before it was mapped, say).
  static constexpr std::uint64_t kFullRedrawFrames = 70;

  explicit WindowView(Window& window) : window_(window) {}

  void begin_run() override { shown_.invalidate(); }
  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;

  // The window was uncovered, resized or restored: everything is drawn again.
  void invalidate();
  void toggle_fullscreen();

  // What the window shows now.
  const ShownScreen& shown() const { return shown_; }

 private:
  Window& window_;
  ShownScreen shown_;
  pc::IndexedImage image_;
};

}  // namespace mode13::host
