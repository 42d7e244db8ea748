#include "host/headless/piped_video.hpp"

#include <algorithm>
#include <cstring>

#include "host/headless/recording.hpp"

namespace mode13::host {

namespace {

constexpr std::size_t kPaletteBytes = 256 * 4;

}  // namespace

PipedVideo::PipedVideo(bool has_text)
    : width_(has_text ? kVideoWidth : kScreenWidth),
      height_(has_text ? kVideoHeight / 3 : kScreenHeight),
      bytes_(static_cast<std::size_t>(width_) * height_ + kPaletteBytes) {}

std::string PipedVideo::filter() const {
  // Colours first, scaled afterwards: swscale scales palette pictures through a conversion
  // that is a level off here and there, RGB ones exactly.
  std::string f = "format=rgb24,scale=";
  f += std::to_string(kVideoWidth);
  f += ':';
  f += std::to_string(kVideoHeight);
  f += ":flags=neighbor";
  return f;
}

std::span<const std::uint8_t> PipedVideo::frame(const pc::VgaState& screen, std::uint64_t frame) {
  pc::render_indexed(screen, frame, pc::kTextCellWidth, image_);
  if (width_ == kScreenWidth)
    pipe_picture();
  else
    pipe_scaled_rows();
  pipe_palette();
  return bytes_;
}

void PipedVideo::pipe_picture() {
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  if (image_.width != width_ || image_.height != height_) {
    // Text mode while blanked, the only text a graphics recording shows: black.
    std::fill_n(bytes_.begin(), n, 0);
    return;
  }
  std::copy_n(image_.pixels.begin(), n, bytes_.begin());
}

void PipedVideo::pipe_scaled_rows() {
  // Piped pixel (x, y) shows source pixel (x * source width / width, y * source height /
  // height): each source row is built once and copied to the piped rows that show it.
  if (source_x_for_ != image_.width) {
    source_x_.resize(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x) source_x_[x] = x * image_.width / width_;
    source_x_for_ = image_.width;
  }
  const auto row_bytes = static_cast<std::size_t>(width_);
  int built = -1;
  for (int y = 0; y < height_; ++y) {
    const int sy = y * image_.height / height_;
    std::uint8_t* row = &bytes_[static_cast<std::size_t>(y) * row_bytes];
    if (sy == built) {
      std::memcpy(row, row - row_bytes, row_bytes);
      continue;
    }
    const std::uint8_t* source = &image_.pixels[static_cast<std::size_t>(sy) * image_.width];
    for (int x = 0; x < width_; ++x) row[x] = source[source_x_[x]];
    built = sy;
  }
}

void PipedVideo::pipe_palette() {
  std::uint8_t* p = &bytes_[bytes_.size() - kPaletteBytes];
  for (std::size_t i = 0; i < 256; ++i) {
    p[i * 4] = image_.palette[i * 3 + 2];
    p[i * 4 + 1] = image_.palette[i * 3 + 1];
    p[i * 4 + 2] = image_.palette[i * 3];
    p[i * 4 + 3] = 255;
  }
}

}  // namespace mode13::host
