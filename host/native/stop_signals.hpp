#pragma once

// The signals that end a run (SIGINT, SIGTERM, SIGHUP) and, for the terminal, a change of its
// size (SIGWINCH), taken as they come through a signalfd instead of handlers, so that the host
// restores its window or terminal on the way out like on any other.

#include <csignal>
#include <functional>

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

// Exit status of a run that signal `signal` ended (Ctrl+C: 130).
constexpr int signal_status(int signal) {
  return 128 + signal;
}

class StopSignals final : public Input {
 public:
  explicit StopSignals(bool watch_resize);
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signals that came since the last look.
  struct Pending {
    int stop = 0;  // the first stopping signal, 0 if none
    bool resized = false;
  };
  Pending take();

  // For the driver: a stopping signal ends the run with its status; a resize calls `on_resize`.
  void poll(DriverControl& control) override;
  void on_resize(std::function<void()> listener) { on_resize_ = std::move(listener); }

 private:
  sigset_t set_{};
  sigset_t previous_{};
  int fd_ = -1;
  std::function<void()> on_resize_;
};

}  // namespace mode13::host
