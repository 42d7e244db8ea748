#pragma once

// The desktop window: the monitor's picture scaled as large as fits at 4:3, centred on black,
// with sharp pixels. It draws into the window's own surface and updates only the parts of the
// picture that changed since the last frame.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class Window {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 960;

  // Opens the window; throws HostUnavailable when it cannot.
  explicit Window(const char* title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows `image` (320x200 or 720x400), stretched to 4:3.
  void show(const pc::RgbImage& image);

  // Borderless fullscreen on the desktop, or back to the window.
  void toggle_fullscreen();

  // The next show() redraws everything (after the window was resized or uncovered).
  void invalidate() { full_redraw_ = true; }

  std::uint32_t id() const { return SDL_GetWindowID(window_); }

 private:
  struct Layout {
    int surface_w = 0, surface_h = 0;
    int source_w = 0, source_h = 0;
    int picture_x = 0, picture_y = 0, picture_w = 0, picture_h = 0;  // the picture's place
    std::vector<int> source_x;  // for each picture column, the source column it shows
    bool operator==(const Layout&) const = default;
  };

  void lay_out(SDL_Surface* surface, int source_w, int source_h);
  // Draws source row `source_y` from column first_x to last_x; gives the surface area it drew.
  SDL_Rect draw_row_span(SDL_Surface* surface, int source_y, int first_x, int last_x);

  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // only when the window surface is not 32 bits a pixel
  Layout layout_;
  bool full_redraw_ = true;
  std::vector<std::uint32_t> current_;   // the picture in the surface's pixel format
  std::vector<std::uint32_t> previous_;  // what the window shows now
};

}  // namespace mode13::host
