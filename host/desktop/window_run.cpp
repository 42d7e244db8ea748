#include "host/desktop/window_run.hpp"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/desktop/audio_out.hpp"
#include "host/desktop/captures.hpp"
#include "host/desktop/window.hpp"
#include "host/desktop/window_events.hpp"
#include "host/desktop/window_view.hpp"
#include "host/native/steady_clock.hpp"
#include "host/native/stop_signals.hpp"
#include "host/realtime/driver.hpp"

namespace mode13::host {

namespace {

// SDL's video subsystem. It stays up until the process ends: shutting it down unloads the
// display libraries, whose own allocations then can no longer be told apart from ours.
void start_sdl_video() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw HostUnavailable(std::string("cannot use the display: ") + SDL_GetError());
}

bool display_available() {
  // An SDL video driver chosen by name (dummy, offscreen, ...) needs no display server.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int run_in_window(Show& show, const SessionOptions& options, ContentWatch* watch) {
  if (!display_available()) throw HostUnavailable("no display");
  StopSignals signals(false);  // before SDL starts threads, so that they block them too
  SteadyClock clock;
  const pc::Nanos started = clock.now();  // the show starts while the window and sound open
  start_sdl_video();
  Window window("Mode13");
  const std::unique_ptr<AudioOut> audio = AudioOut::open();

  WindowView view(window);
  WindowCaptures captures;
  WindowEvents events(view, captures);
  RealtimeDriver driver({.clock = clock,
                         .views = {&captures, &view},
                         .audio = audio.get(),
                         .inputs = {&signals, &events},
                         .watch = watch,
                         .keep_final_screen = true,
                         .first_show_time_zero = started,
                         .output = StandardOutput::immediate});
  return driver.run(show, options);
}

}  // namespace mode13::host
