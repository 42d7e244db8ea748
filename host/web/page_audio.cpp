/*
 * Gathers 16-bit samples between flushes, then hands them to JavaScript as one block.
 */
#include "host/web/page_audio.hpp"

#include <emscripten.h>

// HEAP16 counts 16-bit elements, so the byte address is halved: 4096 becomes index 2048.
EM_JS(void, mode13_page_sound, (const std::int16_t* samples, int count),
      { Module.page.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });

namespace mode13::host {

void PageAudio::queue(std::span<const std::int16_t> samples) {
  gathered_.insert(gathered_.end(), samples.begin(), samples.end());
}

void PageAudio::flush() {
  if (gathered_.empty()) return;
  mode13_page_sound(gathered_.data(), static_cast<int>(gathered_.size()));
  gathered_.clear();
}

}  // namespace mode13::host
