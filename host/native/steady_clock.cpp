/*
 * Reads std::chrono::steady_clock as nanoseconds since its epoch and sleeps until such a reading,
 * so a deadline has to be reckoned from now(), not from calendar time.
 */
#include "host/native/steady_clock.hpp"

#include <chrono>
#include <thread>

namespace mode13::host {

pc::Nanos SteadyClock::now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<pc::Nanos>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void SteadyClock::sleep_until(pc::Nanos t) {
  const std::chrono::nanoseconds since(static_cast<std::chrono::nanoseconds::rep>(t));
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(since));
}

}  // namespace mode13::host
