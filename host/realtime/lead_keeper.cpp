#include "host/realtime/lead_keeper.hpp"

#include <algorithm>
#include <limits>

namespace mode13::host {

LeadKeeper::LeadKeeper(int block, int rate, Start start)
    : block_(block),
      start_(start),
      per_ms_(rate / 1000),
      margin_(block / 3 + kLateWakeUs * per_ms_ / 1000),
      after_(first_lead()),
      started_(start == Start::playing),
      low_(std::numeric_limits<int>::max()) {}

void LeadKeeper::end_window() {
  // Far over the margin the device has fallen behind, and all that it has not played yet would
  // be heard that much late: the excess goes at once.
  const int error = low_ - margin_;
  const int near = kNearMs * per_ms_;
  slip_ = error > near ? 1 : error < -near ? -1 : 0;
  if (error > kBehindMs * per_ms_) {
    to_drop_ += static_cast<std::size_t>(error);
    slip_ = 0;
  } else if (to_drop_ == 0) {
    steady_ = true;
  }
  low_ = std::numeric_limits<int>::max();
  calls_ = 0;
}

LeadKeeper::Step LeadKeeper::next(int queued, std::size_t samples) {
  Step step;
  if (!started_) {
    // A device that opens takes a block at once; one that has taken more plays.
    taken_ += std::max(after_ - queued, 0);
    started_ = taken_ > block_;
  }
  if (!started_) {
    step.drop = samples;
    step.silence = std::max(first_lead() - queued, 0);
    after_ = queued + step.silence;
    return step;
  }
  if (queued == 0) {
    // The device found the queue empty: it played silence, and leads again. The host was held
    // up: the refreshes it catches up with come one after the other, before the device takes
    // anything, and what they bring is late. The window starts once the device takes samples
    // again, so that its low point counts what the catching up queued, and drops it.
    ++underruns_;
    step.silence = first_lead();
    queued = step.silence;
    low_ = std::numeric_limits<int>::max();
    calls_ = 0;
    slip_ = 0;
    to_drop_ = 0;
    catching_up_ = true;
  } else if (catching_up_ && queued < after_) {
    catching_up_ = false;
  }
  if (!catching_up_) {
    low_ = std::min(low_, queued);
    if (++calls_ == kWindow) end_window();
  }
  step.drop = std::min(to_drop_, samples);
  to_drop_ -= step.drop;
  if (samples - step.drop > 2) step.slip = slip_;
  after_ = queued + static_cast<int>(samples - step.drop) - step.slip;
  return step;
}

}  // namespace mode13::host
