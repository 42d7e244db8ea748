#pragma once

// The browser's clock as the driver's wall clock. The page steps the driver once an animation
// frame (web_player.cpp): the show runs to the refreshes that are due and control goes back to
// the browser, so a hidden page, which gets no frames, holds the show until it is shown again.

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class PageClock final : public WallClock {
 public:
  // performance.now(), in nanoseconds.
  pc::Nanos now() override;
};

}  // namespace mode13::host
