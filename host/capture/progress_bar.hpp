#pragma once

// A one-line progress bar on standard error while a recording runs: frames done of frames to do,
// speed against real time, time left. Silent when standard error is not a terminal.

#include <chrono>
#include <cstdint>

namespace mode13::host {

class ProgressBar {
 public:
  // `total` frames at `fps` frames of show time a second.
  ProgressBar(std::uint64_t total, double fps);
  ~ProgressBar();  // ends the line

  void update(std::uint64_t done);

 private:
  bool shown_;
  std::uint64_t total_;
  double fps_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace mode13::host
