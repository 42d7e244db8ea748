/*
 * Converts the browser's milliseconds to whole nanoseconds: 1.5 becomes 1,500,000.
 */
#include "host/web/page_clock.hpp"

#include <emscripten.h>

namespace mode13::host {

pc::Nanos PageClock::now() {
  return static_cast<pc::Nanos>(emscripten_get_now() * 1e6);
}

}  // namespace mode13::host
