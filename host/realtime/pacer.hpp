#pragma once

// Paces the virtual clock by the wall clock: each refresh is due at its wall-clock time. Event
// times come from the virtual clock; the wall clock only decides when they happen, so a long run
// does not drift.

#include "host/realtime/driver_parts.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

class Pacer {
 public:
  explicit Pacer(WallClock& clock) : clock_(clock), base_(clock.now()) {}

  // Show time 0 is now, or the earlier wall-clock time `zero`.
  void start() { base_ = clock_.now(); }
  void start_at(pc::Nanos zero) { base_ = zero; }

  // True once the wall clock has reached show time t. When the process was held up for longer
  // than kMaxLag (a suspended terminal, a stalled machine, a hidden browser page), show time t is
  // taken to be now, so the show resumes at its own pace instead of racing to catch up.
  bool due(pc::Nanos t);

  // The wall-clock time of show time t.
  pc::Nanos wall_time(pc::Nanos t) const { return base_ + t; }

  static constexpr pc::Nanos kMaxLag = 250'000'000;

 private:
  WallClock& clock_;
  pc::Nanos base_;  // the wall-clock time of show time 0
};

}  // namespace mode13::host
