/*
 * Empties SDL's event queue on each poll and passes the events it handles to the driver's control,
 * the view or the captures.
 */
#include "host/desktop/window_events.hpp"

#include "host/desktop/sdl_keys.hpp"

namespace mode13::host {

void WindowEvents::poll(DriverControl& control) {
  SDL_Event e;
  // Runs until the queue is empty, so events queued behind a close request are still handled in
  // the same call.
  while (sdl_.PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        control.stop(kWindowClosedStatus);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          view_.invalidate();
        break;
      case SDL_KEYDOWN:
        key_down(e.key.keysym, control);
        break;
      default:
        break;
    }
  }
}

void WindowEvents::key_down(const SDL_Keysym& key, DriverControl& control) {
  // Enter without Alt falls through to the keystroke below; KMOD_ALT covers both Alt keys, so
  // either one works.
  if ((key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) ||
      key.scancode == SDL_SCANCODE_F11) {
    view_.toggle_fullscreen();
    return;
  }
  if (key.scancode == SDL_SCANCODE_F12) {
    captures_.save_screenshot(view_.shown());
    return;
  }
  if (key.scancode == SDL_SCANCODE_F9) {
    captures_.toggle_clip(control.now());
    return;
  }
  if (const auto stroke = bios_keystroke(key)) control.press_key(*stroke);
}

}  // namespace mode13::host
