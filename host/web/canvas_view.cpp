#include "host/web/canvas_view.hpp"

#include <emscripten.h>

// The page puts refresh `frame`, width x height RGBA pixels, on its canvas, sized to the
// picture's mode.
// clang-format off
EM_JS(void, mode13_page_draw, (const std::uint8_t* rgba, int width, int height, double frame), {
  Module.page.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, frame);
});
// clang-format on

namespace mode13::host {

bool CanvasView::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  if (shown_.take(frame, screen) != ShownScreen::Change::none) drawn_ = false;
  return true;
}

void CanvasView::present() {
  if (drawn_) return;
  pc::render_rgb(shown_.screen(), shown_.frame(), image_);
  const std::size_t pixels = static_cast<std::size_t>(image_.width) * image_.height;
  rgba_.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba_[4 * i] = image_.rgb[3 * i];
    rgba_[4 * i + 1] = image_.rgb[3 * i + 1];
    rgba_[4 * i + 2] = image_.rgb[3 * i + 2];
    rgba_[4 * i + 3] = 0xFF;
  }
  mode13_page_draw(rgba_.data(), image_.width, image_.height, static_cast<double>(shown_.frame()));
  drawn_ = true;
}

}  // namespace mode13::host
