#pragma once

// The process's monotonic clock, and sleeping on it, for the hosts that run as Linux programs.

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class SteadyClock final : public SleepingClock {
 public:
  pc::Nanos now() override;
  void sleep_until(pc::Nanos t) override;
};

}  // namespace mode13::host
