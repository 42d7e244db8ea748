#include "host/desktop/window_run.hpp"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "host/desktop/audio_out.hpp"
#include "host/desktop/captures.hpp"
#include "host/desktop/sdl_library.hpp"
#include "host/desktop/window.hpp"
#include "host/desktop/window_events.hpp"
#include "host/desktop/window_view.hpp"
#include "host/realtime/paced_run.hpp"
#include "host/native/steady_clock.hpp"
#include "host/native/stop_signals.hpp"
#include "host/realtime/driver.hpp"

namespace mode13::host {

namespace {

bool named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL's video drivers for the display servers that the environment names; "" when it names an
// SDL driver itself (dummy, offscreen, ...: they need no display server), nullptr when it names
// none. Without a list SDL would turn to its offscreen driver when the server is not there, and
// play the show where nobody sees it.
const char* display_drivers() {
  if (named("SDL_VIDEODRIVER")) return "";
  const bool x11 = named("DISPLAY"), wayland = named("WAYLAND_DISPLAY");
  if (x11) return wayland ? "x11,wayland" : "x11";
  return wayland ? "wayland" : nullptr;
}

// SDL's video subsystem on one of `drivers`. It stays up until the process ends: shutting it down
// unloads the display libraries, whose own allocations then can no longer be told apart from ours.
void start_sdl_video(const SdlLibrary& sdl, const char* drivers) {
  if (*drivers) sdl.SetHint(SDL_HINT_VIDEODRIVER, drivers);
  // On X, SDL opens an input method, for which Xlib reads the locale's table of compose sequences
  // (thousands of lines for a UTF-8 locale: 5 ms of CPU). The window reads keys, never composed
  // text, so an empty table does; only while SDL starts, so that what the process starts later
  // finds the environment as it was.
  const bool compose_named = std::getenv("XCOMPOSEFILE") != nullptr;
  if (!compose_named) ::setenv("XCOMPOSEFILE", "/dev/null", 1);
  const int started = sdl.InitSubSystem(SDL_INIT_VIDEO);
  if (!compose_named) ::unsetenv("XCOMPOSEFILE");
  if (started != 0) throw HostUnavailable("cannot use the display");
  // SDL before 2.0.22 takes no list of drivers and may have fallen back to one that shows nothing.
  const char* driver = sdl.GetCurrentVideoDriver();
  const std::string_view chosen = driver ? driver : "";
  if (*drivers && chosen != "x11" && chosen != "wayland")
    throw HostUnavailable("cannot use the display");
}

}  // namespace

int run_in_window(Show& show, const SessionOptions& options, ContentWatch* watch) {
  const char* drivers = display_drivers();
  if (!drivers) throw HostUnavailable("no display");
  const SdlLibrary sdl = SdlLibrary::load();
  StopSignals signals(false);  // before SDL starts threads, so that they block them too
  SteadyClock clock;
  const pc::Nanos started = clock.now();  // the show starts while the window and sound open
  start_sdl_video(sdl, drivers);
  Window window(sdl, "Mode13", options.program);
  const std::unique_ptr<AudioOut> audio = AudioOut::open(sdl, options.program);

  WindowView view(window);
  WindowCaptures captures(options.program);
  WindowEvents events(sdl, view, captures);
  SessionOptions session = options;
  session.show_output = ShowOutput::immediate;
  RealtimeDriver driver({.clock = clock,
                         .views = {&captures, &view},
                         .audio = audio.get(),
                         .inputs = {&signals, &events},
                         .watch = watch,
                         .keep_final_screen = true,
                         .first_show_time_zero = started},
                        session);
  return run_paced(driver, show, clock);
}

}  // namespace mode13::host
