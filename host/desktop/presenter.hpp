#pragma once

// The ways a window puts the picture on the screen:
// - memory shared with the X server (no GPU): the picture is scaled into it by the CPU, and only
//   the areas that changed are handed over, without waiting for the server;
// - the window's own surface, through SDL, likewise on any other display (SDL then waits for the
//   display server after each frame);
// - the GPU: the picture at its own size in a small streaming texture, of which only the changed
//   rows are uploaded, scaled to the window by the GPU with sharp pixels.
// Which one a window uses depends on what the machine has (window.cpp).

#include <memory>

#include "host/desktop/sdl_library.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows `image` (320x200 or 720x400), stretched to 4:3 and centred on black.
  virtual void show(const pc::IndexedImage& image) = 0;
  // The next show() draws everything again.
  virtual void invalidate() = 0;
  // What the window is drawn with, for messages.
  virtual const char* name() const = 0;
};

// Draws into memory shared with the window's X server; nullptr when the window is on no X server
// or the server cannot share memory with us (it runs on another machine).
std::unique_ptr<Presenter> x11_presenter(const SdlLibrary& sdl, SDL_Window* window);

// Draws into the window's surface; never fails once the window exists.
std::unique_ptr<Presenter> surface_presenter(const SdlLibrary& sdl, SDL_Window* window);

// Draws with SDL's accelerated renderer; nullptr when there is none. With `refuse_software`,
// also nullptr when the renderer turns out to draw in software (a GL driver such as llvmpipe),
// which costs far more CPU than the window's surface.
std::unique_ptr<Presenter> gpu_presenter(const SdlLibrary& sdl, SDL_Window* window,
                                         bool refuse_software);

}  // namespace mode13::host
