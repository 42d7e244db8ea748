#pragma once

// The real-time driver's loop for a host that may sleep between refreshes: a window, a terminal
// (a browser page steps the driver from its animation frames instead).

#include "host/realtime/driver.hpp"
#include "host/realtime/driver_parts.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` through `driver` (whose setup paces by `clock`), sleeping on `clock` until each
// refresh is due. Returns the exit status (RealtimeDriver::finish).
int run_paced(RealtimeDriver& driver, Show& show, SleepingClock& clock);

}  // namespace mode13::host
