#pragma once

// The signals that end an interactive run (SIGINT, SIGTERM, SIGHUP) and, for the terminal, a
// change of its size (SIGWINCH), taken as they come through a signalfd instead of handlers, so
// that the host restores its window or terminal on the way out like on any other.

#include <csignal>

namespace mode13::host {

class StopSignals {
 public:
  explicit StopSignals(bool watch_resize);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signals that came since the last poll.
  struct Pending {
    int stop = 0;  // the first stopping signal, 0 if none
    bool resized = false;
  };
  Pending poll();

 private:
  sigset_t set_{};
  sigset_t previous_{};
  int fd_ = -1;
};

}  // namespace mode13::host
