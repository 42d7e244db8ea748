/*
 * Draws a recording's progress on one terminal line, redrawn in place. Until the last frame,
 * update() redraws at most once every 100 ms; done() or interrupted() then ends the line, and
 * later calls do nothing. With no terminal on standard error, shown_ keeps it all silent.
 */
#include "host/headless/progress_bar.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace mode13::host {

// A total of 0 becomes 1, so that draw() never divides by zero.
ProgressBar::ProgressBar(std::uint64_t total, double fps)
    : shown_(::isatty(STDERR_FILENO) != 0), total_(std::max<std::uint64_t>(total, 1)), fps_(fps) {}

ProgressBar::~ProgressBar() {
  // An error ends the recording: what follows says it on a line of its own.
  if (shown_ && !ended_ && last_ != std::chrono::steady_clock::time_point{})
    std::fputc('\n', stderr);
}

void ProgressBar::update(std::uint64_t done) {
  if (!shown_ || ended_) return;
  done_ = done;
  const auto now = std::chrono::steady_clock::now();
  // The last frame skips the limit so that a full bar appears; done_ is already stored for
  // interrupted().
  if (done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // At 70 fps, 1400 frames in 4 s are 20 s of show: 5.0x.
  const double speed = elapsed > 0 ? static_cast<double>(done) / fps_ / elapsed : 0;
  const double left = done > 0 ? elapsed * static_cast<double>(total_ - done) / done : 0;
  char state[64];
  std::snprintf(state, sizeof state, "%.1fx real time  %d:%02d left", speed,
                static_cast<int>(left) / 60, static_cast<int>(left) % 60);
  draw(done, state);
}

void ProgressBar::done() {
  if (!shown_ || ended_) return;
  // Must come before ended_ is set, or update() would return without drawing.
  update(total_);
  ended_ = true;
  std::fputc('\n', stderr);
}

void ProgressBar::interrupted() {
  if (!shown_ || ended_) return;
  draw(done_, "interrupted");
  ended_ = true;
  std::fputc('\n', stderr);
}

void ProgressBar::draw(std::uint64_t done, const char* state) {
  constexpr int kWidth = 30;
  // Rounds down: 50 of 200 frames fill 7 of the 30 cells.
  const int filled = static_cast<int>(kWidth * done / total_);
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = 0;
  // ESC [K clears what a longer earlier state left at the end of the line.
  std::fprintf(stderr, "\r[%s] %llu/%llu frames  %s\x1b[K", bar,
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_),
               state);
  std::fflush(stderr);
  last_ = std::chrono::steady_clock::now();
}

}  // namespace mode13::host
