#include "host/pictures/gif_recorder.hpp"

#include <algorithm>

namespace mode13::host {

namespace {

// Pixels are 5 wide for every 6 tall: the GIF's aspect byte is 64 x 5/6 - 15, rounded. Most
// viewers ignore it; those that honour it show the picture at 4:3.
constexpr std::uint8_t kAspectByte = 38;

// Text in 8-dot cells, so that 80 columns fill 640 canvas pixels.
constexpr int kCanvasTextCellWidth = 8;

}  // namespace

GifCanvas GifCanvas::for_recording(bool has_text, int scale) {
  const int w = has_text ? 640 : kScreenWidth;
  const int h = has_text ? 400 : kScreenHeight;
  return {w * scale, h * scale};
}

GifRecorder::GifRecorder(std::FILE* out, GifCanvas canvas)
    : gif_(out, canvas.width, canvas.height, kAspectByte),
      canvas_(static_cast<std::size_t>(canvas.width) * canvas.height) {}

void GifRecorder::add(const pc::VgaState& vga, std::uint64_t frame, pc::Nanos t) {
  pc::render_indexed(vga, frame, kCanvasTextCellWidth, image_);
  // The image on the canvas: each source pixel a square block of `factor`.
  const int width = gif_.width(), height = gif_.height();
  const int factor = std::max(1, width / image_.width);
  for (int y = 0; y < height; ++y) {
    const int sy = std::min(y / factor, image_.height - 1);
    for (int x = 0; x < width; ++x) {
      const int sx = std::min(x / factor, image_.width - 1);
      canvas_[static_cast<std::size_t>(y) * width + x] =
          image_.pixels[static_cast<std::size_t>(sy) * image_.width + sx];
    }
  }
  gif_.add(canvas_, image_.palette, image_.colours, t);
}

}  // namespace mode13::host
