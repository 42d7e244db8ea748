#pragma once

// The page's canvas as the driver's view: the newest refresh that looks different from the
// picture shown is drawn once before the page hands control back to the browser. The page scales
// the canvas to 4:3 with sharp pixels.

#include <cstdint>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/shown_screen.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class CanvasView final : public View {
 public:
  void begin_run() override { shown_.invalidate(); }
  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;

  // Draws the newest refresh taken, if it is not on the canvas yet.
  void present();

 private:
  ShownScreen shown_;
  bool drawn_ = true;  // the canvas shows shown_
  pc::RgbImage image_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace mode13::host
