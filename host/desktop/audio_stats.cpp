/*
 * Keeps a histogram of queue lengths in tenths of a millisecond, from which the summary reads its
 * percentiles without storing the single measurements.
 */
#include "host/desktop/audio_stats.hpp"

#include <algorithm>
#include <cstdio>

namespace mode13::host {

void AudioQueueStats::add(int queued_samples, int sample_rate) {
  // 1024 samples at 48000 Hz give 10240000 / 48000 = bin 213, or 21.3 ms. The product is widened
  // to 64 bits because 214749 samples would already overflow an int.
  const auto bin =
      static_cast<std::int64_t>(queued_samples) * 1000 * kBinsPerMs / std::max(sample_rate, 1);
  ++bins_[static_cast<std::size_t>(std::clamp<std::int64_t>(bin, 0, kBins))];
  ++count_;
}

double AudioQueueStats::percentile(double p) const {
  // The rank counts from zero: for 100 entries and p = 0.95 it is 94, the 95th smallest. There
  // must be at least one entry, since count_ - 1 is unsigned and would wrap; summary() returns
  // early for that reason.
  const auto rank = static_cast<std::uint64_t>(p * static_cast<double>(count_ - 1));
  std::uint64_t seen = 0;
  for (int b = 0; b <= kBins; ++b) {
    seen += bins_[b];
    if (seen > rank) return static_cast<double>(b) / kBinsPerMs;
  }
  return static_cast<double>(kBins) / kBinsPerMs;
}

std::string AudioQueueStats::summary() const {
  char text[200];
  if (count_ == 0) return "nothing queued";
  std::snprintf(text, sizeof text,
                "median %.1f ms, 95%% %.1f ms, 99%% %.1f ms, max %.1f ms over %llu refreshes "
                "after %llu to settle",
                percentile(0.5), percentile(0.95), percentile(0.99), percentile(1.0),
                static_cast<unsigned long long>(count_),
                static_cast<unsigned long long>(settling_));
  return text;
}

}  // namespace mode13::host
