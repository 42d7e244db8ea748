#pragma once

// The show in a window of its own on Windows, with sound, paced by the wall clock.

#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/session/session.hpp"
#include "host/windows/messages.hpp"
#include "show/show.hpp"

namespace mode13::host {

// What the player's test variant adds to a run.
struct WindowsRunExtras {
  std::vector<View*> views;    // given each refresh before the window
  std::vector<Input*> inputs;  // polled after the window
  int speed = 1;               // the show plays this many times as fast as the wall clock
};

// Plays `show` in a window with sound until its final screen has been dismissed by a key (the
// show's exit status) or the window is closed (0). Throws HostUnavailable when no window can be
// opened, before anything has run.
int run_in_windows_window(Show& show, const SessionOptions& options, const Messages& messages,
                          const WindowsRunExtras& extras = {});

}  // namespace mode13::host
