// The tour picture while it is drawn: a neon harbour city at night under a ringed planet. Each
// part of the scene has its own file: the sky (sky, stars, planet), the city (skyline, tower,
// sign) and the sea (the city mirrored in rippling water). All of it is integer arithmetic, so
// the picture is the same byte for byte on every machine.
#pragma once

#include <array>
#include <cstdint>

#include "content/artwork/drawing.hpp"
#include "content/show_content.hpp"

namespace mode13::tour {

// The first row of the sea; everything above it is sky and city.
inline constexpr int kHorizonRow = 134;

// What covers each pixel above the sea, so that the sea knows what it mirrors.
enum class Layer : std::uint8_t { kSky, kPlanet, kCity, kWindow, kNeon };

struct Scene {
  art::Canvas canvas;
  std::array<Layer, kScreenWidth * kScreenHeight> layer{};

  void put(int x, int y, int index, Layer what) {
    if (!canvas.inside(x, y)) return;
    canvas.set(x, y, index);
    layer[static_cast<std::size_t>(y * kScreenWidth + x)] = what;
  }
  Layer at(int x, int y) const { return layer[static_cast<std::size_t>(y * kScreenWidth + x)]; }
};

void draw_sky(Scene& scene);
void draw_city(Scene& scene);
void draw_sea(Scene& scene);

// The whole picture: the palette of tour_palette.hpp and the scene drawn over it.
Picture tour_picture();

}  // namespace mode13::tour
