/*
 * Sleeps until base_ plus the show time; a lag of 300 ms instead moves base_ 300 ms later.
 */
#include "host/realtime/pacer.hpp"

namespace mode13::host {

bool Pacer::wait_until(pc::Nanos t) {
  const pc::Nanos due = base_ + t;
  const pc::Nanos now = clock_.now();
  if (now > due && now - due > kMaxLag) {
    base_ = now - t;
    return true;
  }
  if (due > now) clock_.sleep_until(due);
  return false;
}

}  // namespace mode13::host
