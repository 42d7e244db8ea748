#pragma once

// The real-time driver's loop for a host that may sleep between refreshes: a window, a terminal.

#include "host/native/steady_clock.hpp"
#include "host/realtime/driver.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` through `driver` (whose setup paces by `clock`), sleeping on `clock` until each
// refresh is due. Returns the exit status (RealtimeDriver::finish).
int run_paced(RealtimeDriver& driver, Show& show, SteadyClock& clock);

}  // namespace mode13::host
