#pragma once

// A refresh as the frontend takes it: what the monitor showed (320x200 in mode 13h, 720x400 in
// mode 3, black while blanked) in XRGB8888, one 32-bit 0x00RRGGBB a pixel, rows packed.

#include <cstdint>
#include <vector>

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class FramePixels {
 public:
  void render(const pc::VgaState& vga, std::uint64_t frame);

  int width() const { return rgb_.width; }
  int height() const { return rgb_.height; }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::size_t pitch() const { return static_cast<std::size_t>(rgb_.width) * 4; }

 private:
  pc::RgbImage rgb_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace mode13::host
