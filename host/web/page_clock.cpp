#include "host/web/page_clock.hpp"

#include <emscripten.h>

// Resumes in the browser's next animation frame: the page is drawn at the display's own pace, and
// a hidden page, which gets no frames, holds the show until it is shown again.
// clang-format off
EM_ASYNC_JS(void, mode13_page_next_frame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on

namespace mode13::host {

pc::Nanos PageClock::now() {
  return static_cast<pc::Nanos>(emscripten_get_now() * 1e6);
}

void PageClock::sleep_until(pc::Nanos t) {
  while (now() < t) {
    before_yield_();
    mode13_page_next_frame();
  }
}

}  // namespace mode13::host
