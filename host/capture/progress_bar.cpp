/*
 * Redraws one line of standard error in place with a carriage return, working out speed and time
 * left from the time since construction, and draws nothing when standard error is not a terminal.
 */
#include "host/capture/progress_bar.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace mode13::host {

ProgressBar::ProgressBar(std::uint64_t total, double fps)
    : shown_(::isatty(STDERR_FILENO) != 0), total_(std::max<std::uint64_t>(total, 1)), fps_(fps) {}

ProgressBar::~ProgressBar() {
  if (!shown_) return;
  update(total_);
  std::fputc('\n', stderr);
}

void ProgressBar::update(std::uint64_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // Redraws at most ten times a second, except that the final count gets through however soon it
  // comes.
  if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double speed = elapsed > 0 ? static_cast<double>(done) / fps_ / elapsed : 0;
  // Assumes that the pace so far holds: 300 of 1200 frames in 10 s leave 10 * 900 / 300 = 30 s.
  const double left = done > 0 ? elapsed * static_cast<double>(total_ - done) / done : 0;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(kWidth * done / total_);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  std::fprintf(stderr, "\r[%s] %llu/%llu frames  %.1fx real time  %d:%02d left ", bar,
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
               speed, static_cast<int>(left) / 60, static_cast<int>(left) % 60);
  std::fflush(stderr);
}

}  // namespace mode13::host
