#pragma once

// The software PC's clock: one integer count of nanoseconds of show time. The time of the k-th
// event of a periodic source is computed from k, never accumulated, so nothing drifts.

#include <cstdint>
#include <numeric>

#include "machine/timer_clock.hpp"

namespace mode13::pc {

using Nanos = std::uint64_t;

inline constexpr Nanos kNanosPerSecond = 1'000'000'000;

// k x num / den without overflow for any k the clock can reach: (den - 1) x num must fit 64 bits.
constexpr Nanos scale(std::uint64_t k, std::uint64_t num, std::uint64_t den) {
  return k / den * num + k % den * num / den;
}

// A rate in events a second as an exact fraction in lowest terms.
struct Rate {
  std::uint64_t num;
  std::uint64_t den;
  static constexpr Rate of(std::uint64_t num, std::uint64_t den) {
    const std::uint64_t common = std::gcd(num, den);
    return {num / common, den / common};
  }
  constexpr double hz() const { return static_cast<double>(num) / static_cast<double>(den); }
};

// The dot clock runs at 25.175 MHz; one dot lasts 40000 / 1007 ns. A frame is 800 x 449 dots
// (70.0863 Hz), and the retrace status bit is set for 2 scan lines (1600 dots) from its start.
inline constexpr std::uint64_t kDotClockHz = 25'175'000;
inline constexpr std::uint64_t kDotsPerFrame = 800 * 449;
inline constexpr std::uint64_t kRetraceDots = 2 * 800;
static_assert(kDotClockHz * 40000 == 1007 * kNanosPerSecond);

// The monitor's refresh rate: 25175000 / 359200 = 125875 / 1796 Hz.
inline constexpr Rate kRefreshRate = Rate::of(kDotClockHz, kDotsPerFrame);
static_assert(kRefreshRate.num == 125875 && kRefreshRate.den == 1796);

// Vertical retrace k (k = 1, 2, ...) starts at k x 359200 / 25175000 s.
constexpr Nanos retrace_start_ns(std::uint64_t k) {
  return scale(k * kDotsPerFrame, 40000, 1007);
}
constexpr Nanos retrace_end_ns(std::uint64_t k) {
  return scale(k * kDotsPerFrame + kRetraceDots, 40000, 1007);
}

// The last retrace that has started by show time t (0 when none has).
constexpr std::uint64_t last_retrace_by(Nanos t) {
  std::uint64_t k = t / retrace_start_ns(1);
  while (k > 0 && retrace_start_ns(k) > t) --k;
  while (retrace_start_ns(k + 1) <= t) ++k;
  return k;
}
static_assert(last_retrace_by(retrace_start_ns(42052)) == 42052);
static_assert(last_retrace_by(retrace_start_ns(42052) - 1) == 42051);

// The timer's input clock is 1193180 Hz; channel 0 divides it by 65536, so BIOS tick k comes at
// k x 65536 / 1193180 s (18.2065 Hz).
constexpr Nanos tick_ns(std::uint64_t k) {
  return scale(k, std::uint64_t{kTimerClocksPerTick} * kNanosPerSecond / 20, kTimerInputHz / 20);
}

// The BIOS tick rate: 1193180 / 65536 = 298295 / 16384 Hz.
inline constexpr Rate kTickRate = Rate::of(kTimerInputHz, kTimerClocksPerTick);
static_assert(kTickRate.num == 298295 && kTickRate.den == 16384);

// The BIOS tick count wraps to 0 after 1800B0h ticks (24 hours), as at midnight.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// Bus costs of adapter transfers: an ISA-class adapter moves a byte in 400 ns; the DAC takes 50 ns
// per colour component. Mode sets, blanking, the keyboard, the speaker and the tick count are free.
inline constexpr Nanos kVideoMemoryByteNs = 400;
inline constexpr Nanos kDacComponentNs = 50;

static_assert(tick_ns(1) == 54'925'493);  // 65536 / 1193180 s, rounded down
static_assert(retrace_start_ns(1) == 14'268'123);
static_assert(retrace_end_ns(0) == 63'555);
static_assert(last_retrace_by(retrace_start_ns(1) - 1) == 0 &&
              last_retrace_by(retrace_start_ns(1)) == 1);
static_assert(last_retrace_by(retrace_start_ns(7000) + 5) == 7000);

}  // namespace mode13::pc
