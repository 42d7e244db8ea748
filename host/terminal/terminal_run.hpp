#pragma once

// The show in the controlling terminal, paced by the real clock.

#include "host/realtime/host_unavailable.hpp"
#include "host/session/session.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` in the controlling terminal. Returns the exit status: the show's own, 130 after
// Ctrl+C, 128 + n when signal n ended the run, 1 when the terminal went away. Throws
// HostUnavailable when there is no usable terminal, before anything has run. The show's standard
// output is written when the terminal is the viewer's again.
int run_in_terminal(Show& show, const SessionOptions& options);

}  // namespace mode13::host
