#pragma once

// How far the sound runs ahead of the device: the queue's length after each refresh's samples
// were queued (the longest any of them waits before the device takes it). For measuring the
// window's latency with a real device. Refreshes before the queue first settles (a sound server
// that starts the stream late) are counted apart.

#include <array>
#include <cstdint>
#include <string>

namespace mode13::host {

class AudioQueueStats {
 public:
  void add(int queued_samples, int sample_rate);
  void settling() { ++settling_; }
  // "median 21.2 ms, 95% 27.0 ms, 99% 27.9 ms, max 28.4 ms over 4205 refreshes after 70 to settle"
  std::string summary() const;

 private:
  static constexpr int kBinsPerMs = 10;
  static constexpr int kBins = 200 * kBinsPerMs;  // up to 200 ms; longer counts as 200
  double percentile(double p) const;

  std::array<std::uint32_t, kBins + 1> bins_{};
  std::uint64_t count_ = 0;
  std::uint64_t settling_ = 0;
};

}  // namespace mode13::host
