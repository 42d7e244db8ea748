#pragma once

// A viewer's host: the window, or the terminal when there is no display.

#include "host/session/session.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` in a window; when no window can be had, says why in one line on standard error
// (starting with `program`) and plays it in the terminal. Returns the exit status.
int run_for_viewer(Show& show, const SessionOptions& options, const char* program);

}  // namespace mode13::host
