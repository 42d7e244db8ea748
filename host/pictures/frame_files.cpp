/*
 * Names a frame's file and turns adapter state into PNGs. A graphics frame goes out as the frame
 * buffer's own indices with the DAC as palette; text is rendered to RGB first. Screenshots are
 * rendered as indices in either mode, then enlarged.
 */
#include "host/pictures/frame_files.hpp"

#include <array>
#include <cstdio>

#include "io/palette_levels.hpp"
#include "io/png_writer.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

std::string frame_file_name(const std::string& dir, std::uint64_t frame, const char* extension) {
  char name[64];
  // Six digits are a minimum: frame 42 becomes /frame-000042, while frame 1234567 keeps all seven.
  std::snprintf(name, sizeof name, "/frame-%06llu.%s", static_cast<unsigned long long>(frame),
                extension);
  return dir + name;
}

void write_frame_png(const std::string& path, const pc::VgaState& vga, std::uint64_t frame) {
  if (vga.mode == pc::VideoMode::graphics) {
    static const std::array<std::uint8_t, kScreenWidth * kScreenHeight> kBlack{};
    std::array<std::uint8_t, 768> palette{};
    const bool blanked = vga.sequencer.blanked();
    // While blanked the palette stays zero, so index 0 everywhere comes out black.
    if (!blanked)
      for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = io::level_6_to_8(vga.dac[i]);
    io::write_png_indexed(path, kScreenWidth, kScreenHeight,
                          blanked ? std::span<const std::uint8_t>(kBlack) : vga.frame_buffer,
                          palette);
    return;
  }
  pc::RgbImage image;
  pc::render_rgb(vga, frame, image);
  io::write_png_rgb(path, image.width, image.height, image.rgb);
}

void write_screenshot_png(const std::string& path, const pc::VgaState& vga, std::uint64_t frame,
                          int scale) {
  pc::IndexedImage image;
  pc::render_indexed(vga, frame, pc::kTextCellWidth, image);
  const int w = image.width * scale, h = image.height * scale;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
  // At scale 3, columns 0 to 2 all read source column 0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<std::size_t>(y) * w + x] =
          image.pixels[static_cast<std::size_t>(y / scale) * image.width + x / scale];
  // The unscaled size does here: scaling both sides alike keeps the pixel shape.
  io::write_png_indexed(path, w, h, pixels, image.palette,
                        io::aspect_at_4_3(image.width, image.height));
}

}  // namespace mode13::host
