#include "host/realtime/pacer.hpp"

#include <thread>

namespace mode13::host {

bool Pacer::wait_until(pc::Nanos t) {
  const Clock::time_point due = base_ + std::chrono::nanoseconds(t);
  const Clock::time_point now = Clock::now();
  if (now - due > kMaxLag) {
    base_ = now - std::chrono::nanoseconds(t);
    return true;
  }
  if (due > now) std::this_thread::sleep_until(due);
  return false;
}

pc::Nanos Pacer::wall_now() const {
  const auto elapsed = Clock::now() - base_;
  return elapsed.count() < 0
             ? 0
             : static_cast<pc::Nanos>(
                   std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

}  // namespace mode13::host
