#include "host/web/page_audio.hpp"

#include <emscripten.h>

#include <algorithm>

// The samples the graph has yet to play of those the page scheduled (what it may be rendering
// already counted as played), or -1 while it does not play.
EM_JS(int, mode13_page_sound_queued, (), { return Module.page.soundQueued(); });

// HEAP16 counts 16-bit elements, so the byte address is halved: 4096 becomes index 2048.
EM_JS(void, mode13_page_sound, (const std::int16_t* samples, int count),
      { Module.page.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });

namespace mode13::host {

void PageAudio::queue(std::span<const std::int16_t> samples) {
  made_ += samples.size();
  const std::size_t kept = std::min(samples.size(), kKeptSamples - first_.size());
  first_.insert(first_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(kept));
  const int scheduled = mode13_page_sound_queued();
  if (scheduled < 0) {
    keeper_.reset();
    dropped_ += samples.size() + gathered_.size();
    gathered_.clear();
    return;
  }
  const auto put_piece = [this](std::span<const std::int16_t> piece) { put(piece); };
  if (!keeper_) {
    keeper_.emplace(kBlock, kSampleRate, LeadKeeper::Start::playing);
    keeper_->lead(put_piece);
  }
  dropped_ +=
      keeper_->keep(scheduled + static_cast<int>(gathered_.size()), samples, put_piece).drop;
}

void PageAudio::put(std::span<const std::int16_t> samples) {
  gathered_.insert(gathered_.end(), samples.begin(), samples.end());
}

void PageAudio::flush() {
  if (gathered_.empty()) return;
  mode13_page_sound(gathered_.data(), static_cast<int>(gathered_.size()));
  gathered_.clear();
}

}  // namespace mode13::host
