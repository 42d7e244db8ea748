#pragma once

// Paces the virtual clock by the wall clock: each event waits until its wall-clock time. Event
// times come from the virtual clock; the wall clock only decides when they happen, so a long
// run does not drift.

#include <chrono>

#include "machine/pc/timing.hpp"

namespace mode13::host {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Show time 0 is now.
  void start() { base_ = Clock::now(); }

  // Sleeps until the wall clock reaches show time t. When the process was held up for longer
  // than kMaxLag (a suspended terminal, a stalled machine), show time t is taken to be now, so
  // the show resumes at its own pace instead of racing to catch up. Returns true in that case.
  bool wait_until(pc::Nanos t);

  // Show time that the wall clock has reached.
  pc::Nanos wall_now() const;

  static constexpr std::chrono::milliseconds kMaxLag{250};

 private:
  Clock::time_point base_ = Clock::now();
};

}  // namespace mode13::host
