#include "host/web/canvas_view.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

// The page puts refresh `frame`, width x height RGBA pixels at `rgba` in the player's memory, on
// its canvas, sized to the picture's mode.
// clang-format off
EM_JS(void, mode13_page_draw, (const std::uint32_t* rgba, int width, int height, double frame), {
  Module.page.draw(HEAPU8, rgba, width, height, frame);
});
// clang-format on

namespace mode13::host {

bool CanvasView::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  pending_ = std::max(pending_, shown_.take(frame, screen));
  return true;
}

void CanvasView::present() {
  if (pending_ == ShownScreen::Change::none) return;
  if (pending_ == ShownScreen::Change::picture)
    pc::render_indexed(shown_.screen(), shown_.frame(), pc::kTextCellWidth, image_);
  else
    pc::render_palette(shown_.screen(), image_);
  pending_ = ShownScreen::Change::none;
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const std::uint8_t* c = &image_.palette[3 * i];
    const std::uint8_t rgba[4] = {c[0], c[1], c[2], 0xFF};
    std::memcpy(&colours_[i], rgba, sizeof rgba);
  }
  rgba_.resize(image_.pixels.size());
  std::transform(image_.pixels.begin(), image_.pixels.end(), rgba_.begin(),
                 [this](std::uint8_t index) { return colours_[index]; });
  mode13_page_draw(rgba_.data(), image_.width, image_.height, static_cast<double>(shown_.frame()));
}

}  // namespace mode13::host
