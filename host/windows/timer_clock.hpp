#pragma once

// The wall clock of the Windows player: the performance counter, and waits on a waitable timer
// of high resolution (Windows 10 1803 on), else on a plain one with the system timer at 1 ms. While
// it waits, the window's messages are handled as they come.

#include <functional>

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class TimerClock final : public SleepingClock {
 public:
  // `handle_messages` runs whenever a message arrives during a wait. The clock runs `speed` times
  // as fast as the wall clock (1 but in the player's test variant, which plays a show faster).
  explicit TimerClock(std::function<void()> handle_messages, int speed = 1);
  ~TimerClock() override;
  TimerClock(const TimerClock&) = delete;
  TimerClock& operator=(const TimerClock&) = delete;

  pc::Nanos now() override;
  void sleep_until(pc::Nanos t) override;

 private:
  std::function<void()> handle_messages_;
  int speed_;
  void* timer_ = nullptr;  // the waitable timer's HANDLE
  bool coarse_ = false;    // a plain timer: the system timer's period was set to 1 ms
  long long frequency_ = 1;
};

}  // namespace mode13::host
