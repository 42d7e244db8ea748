#include "host/windows/timer_clock.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace mode13::host {

namespace {

// Not in every SDK's headers: Windows 10 1803 and later know it, older ones refuse the timer.
constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

}  // namespace

TimerClock::TimerClock(std::function<void()> handle_messages, int speed)
    : handle_messages_(std::move(handle_messages)), speed_(speed < 1 ? 1 : speed) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);  // never fails from Windows XP on
  frequency_ = f.QuadPart;
  timer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
  if (!timer_) {
    timer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    coarse_ = true;
    timeBeginPeriod(1);
  }
}

TimerClock::~TimerClock() {
  if (timer_) CloseHandle(timer_);
  if (coarse_) timeEndPeriod(1);
}

pc::Nanos TimerClock::now() {
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  // Seconds and the rest apart, so that the product never overflows.
  const long long seconds = c.QuadPart / frequency_, rest = c.QuadPart % frequency_;
  const long long ns = seconds * 1'000'000'000LL + rest * 1'000'000'000LL / frequency_;
  return static_cast<pc::Nanos>(ns) * static_cast<pc::Nanos>(speed_);
}

void TimerClock::sleep_until(pc::Nanos t) {
  for (;;) {
    const pc::Nanos at = now();
    if (at >= t) return;
    // The timer counts in 100 ns units; a negative time is relative to now.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<long long>((t - at) / static_cast<pc::Nanos>(speed_) / 100 + 1);
    if (!timer_ || !SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
      Sleep(1);
      continue;
    }
    HANDLE timer = timer_;
    if (MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
      handle_messages_();
  }
}

}  // namespace mode13::host
