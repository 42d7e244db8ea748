// The tour picture put together: the palette, then the sky, the city over it, and the sea that
// mirrors both.
#include <memory>

#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13::tour {

Picture tour_picture() {
  const auto owned = std::make_unique<Scene>();
  Scene& scene = *owned;
  draw_sky(scene);
  draw_city(scene);
  draw_sea(scene);
  Picture picture{};
  const art::Palette palette = tour_palette();
  for (int i = 0; i < kPaletteEntries; ++i) {
    const art::Rgb& c = palette.at(i);
    const std::size_t at = static_cast<std::size_t>(i) * 3;
    picture.palette[at] = static_cast<std::uint8_t>(c.r);
    picture.palette[at + 1] = static_cast<std::uint8_t>(c.g);
    picture.palette[at + 2] = static_cast<std::uint8_t>(c.b);
  }
  picture.pixels = scene.canvas.pixels();
  return picture;
}

}  // namespace mode13::tour
