/*
 * Tells when show time t is due, shifting base_ after lags over 250 ms.
 */
#include "host/realtime/pacer.hpp"

namespace mode13::host {

bool Pacer::due(pc::Nanos t) {
  const pc::Nanos at = base_ + t;
  const pc::Nanos now = clock_.now();
  if (now < at) return false;
  if (now - at > kMaxLag) base_ = now - t;
  return true;
}

}  // namespace mode13::host
