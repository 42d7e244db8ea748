#pragma once

// The show in a desktop window with sound, paced by the real clock.

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/host_unavailable.hpp"
#include "host/session/session.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` in a window with sound. Returns the exit status: the show's own once the viewer
// has dismissed its final screen, 0 when the window is closed, 128 + n when signal n ended the
// run. Throws HostUnavailable when there is no display, SDL2 cannot be loaded (sdl_library.hpp)
// or no window can be opened, before anything has run. With a watch, new content restarts the show
// in the same window, during the show or on its final screen.
int run_in_window(Show& show, const SessionOptions& options, ContentWatch* watch = nullptr);

}  // namespace mode13::host
