// Loaded into DOSBox by the tests (LD_PRELOAD): SDL_GetTicks, the wall clock by which DOSBox paces
// its emulated time, runs MODE13_CLOCK_RATE times faster than real time. The emulated PC inside
// keeps its own time (its timer, retrace and CPU count emulated milliseconds of a fixed number of
// cycles), so it does the same things in the same order, only sooner.

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

std::uint64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

struct Clock {
  std::uint64_t start_ns = monotonic_ns();
  std::uint64_t rate = [] {
    const char* text = std::getenv("MODE13_CLOCK_RATE");
    const long rate = text ? std::strtol(text, nullptr, 10) : 1;
    return rate > 0 ? static_cast<std::uint64_t>(rate) : 1;
  }();
};

}  // namespace

// Milliseconds since the first call, as SDL 1.2 declares it.
extern "C" std::uint32_t SDL_GetTicks() {
  static const Clock clock;
  return static_cast<std::uint32_t>((monotonic_ns() - clock.start_ns) * clock.rate / 1'000'000u);
}
