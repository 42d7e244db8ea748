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
  ~ProgressBar();  // ends the line where it stands, if neither done() nor interrupted() did

  void update(std::uint64_t done);

  // All frames are done: the bar fills and its line ends.
  void done();
  // The recording was stopped: the bar stays where it was, says so, and its line ends.
  void interrupted();

 private:
  void draw(std::uint64_t done, const char* state);

  bool shown_;
  bool ended_ = false;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  double fps_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace mode13::host
