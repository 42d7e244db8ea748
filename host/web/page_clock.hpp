#pragma once

// The browser's clock as the driver's wall clock. The show's waits hand control back to the
// browser: the player is built with Asyncify, which suspends the whole call stack of the show
// (its wait for a retrace, deep in an effect) at this clock's sleep and resumes it in the
// browser's next animation frame, so the show's code stays the straight-line program it is on
// every machine.

#include <functional>

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class PageClock final : public WallClock {
 public:
  // `before_yield` runs each time before control goes back to the browser: the page then draws
  // the newest picture and passes on the sound produced so far.
  explicit PageClock(std::function<void()> before_yield) : before_yield_(std::move(before_yield)) {}

  // performance.now(), in nanoseconds.
  pc::Nanos now() override;

  // Hands control back to the browser until the animation frame in which now() has reached t.
  void sleep_until(pc::Nanos t) override;

 private:
  std::function<void()> before_yield_;
};

}  // namespace mode13::host
