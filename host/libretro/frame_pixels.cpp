/*
 * Draws a refresh as RGB bytes, then packs each three into one 32-bit pixel, red highest: 0x12,
 * 0x34, 0x56 become 0x00123456.
 */
#include "host/libretro/frame_pixels.hpp"

namespace mode13::host {

void FramePixels::render(const pc::VgaState& vga, std::uint64_t frame) {
  pc::render_rgb(vga, frame, rgb_);
  pixels_.resize(static_cast<std::size_t>(rgb_.width) * static_cast<std::size_t>(rgb_.height));
  const std::uint8_t* rgb = rgb_.rgb.data();
  for (std::uint32_t& pixel : pixels_) {
    pixel = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    rgb += 3;
  }
}

}  // namespace mode13::host
