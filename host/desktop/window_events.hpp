#pragma once

// The window's input: SDL's events as the driver's input. The close button ends the run; expose
// and resize events redraw the picture; the host keys (Alt+Enter or F11 for fullscreen, F12 for
// a screenshot, F9 for a clip) act on the window and never reach the show; every other key
// becomes the BIOS keystroke that the US layout gives it.

#include "host/desktop/captures.hpp"
#include "host/desktop/sdl_library.hpp"
#include "host/desktop/window_view.hpp"
#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

// Exit status of a run whose window the viewer closed.
inline constexpr int kWindowClosedStatus = 0;

class WindowEvents final : public Input {
 public:
  WindowEvents(const SdlLibrary& sdl, WindowView& view, WindowCaptures& captures)
      : sdl_(sdl), view_(view), captures_(captures) {}

  void poll(DriverControl& control) override;

 private:
  void key_down(const SDL_Keysym& key, DriverControl& control);

  const SdlLibrary& sdl_;
  WindowView& view_;
  WindowCaptures& captures_;
};

}  // namespace mode13::host
