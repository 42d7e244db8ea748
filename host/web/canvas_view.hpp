#pragma once

// The page's canvas as the driver's view: the newest refresh that looks different from the
// picture shown is drawn once before the page hands control back to the browser. The picture is
// kept as palette indices, made again only when they change (a fade or a colour cycle changes
// only the palette), and put into an RGBA image that the page's canvas takes from the player's
// memory as it stands. The page scales the canvas to 4:3 with sharp pixels.

#include <array>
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
  ShownScreen::Change pending_ = ShownScreen::Change::none;  // since the canvas was drawn
  pc::IndexedImage image_;
  std::array<std::uint32_t, 256> colours_{};  // the palette as RGBA pixels
  std::vector<std::uint32_t> rgba_;
};

}  // namespace mode13::host
