#pragma once

// The desktop window: the monitor's picture scaled as large as fits at 4:3, centred on black,
// with sharp pixels. It is drawn on the GPU when the machine has one that works, else into memory
// shared with the X server or the window's own surface (presenter.hpp); either way only what
// changed is drawn again.

#include <cstdint>
#include <memory>
#include <string>

#include "host/desktop/presenter.hpp"
#include "host/desktop/sdl_library.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class Window {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 960;

  // Opens the window; throws HostUnavailable when it cannot. MODE13_PRESENTATION=software or
  // =gpu in the environment picks the way of drawing instead of the machine (gpu then even with a
  // GL driver that draws in software), =surface SDL's window surface even on an X server, for
  // measuring each. `program` starts its message on standard error.
  Window(const SdlLibrary& sdl, const char* title, const std::string& program);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows `image` (320x200 or 720x400), stretched to 4:3.
  void show(const pc::IndexedImage& image) { presenter_->show(image); }

  // Borderless fullscreen on the desktop, or back to the window.
  void toggle_fullscreen();

  // The next show() redraws everything (after the window was resized or uncovered).
  void invalidate() { presenter_->invalidate(); }

  std::uint32_t id() const { return sdl_.GetWindowID(window_); }

 private:
  const SdlLibrary& sdl_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
};

}  // namespace mode13::host
