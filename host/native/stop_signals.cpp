/*
 * Holds the chosen signals blocked for as long as the object lives and collects them from a
 * non-blocking signalfd at each poll.
 */
#include "host/native/stop_signals.hpp"

#include <sys/signalfd.h>
#include <unistd.h>

namespace mode13::host {

StopSignals::StopSignals(bool watch_resize) {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  sigaddset(&set_, SIGHUP);
  if (watch_resize) sigaddset(&set_, SIGWINCH);
  // Blocking comes before signalfd: an unblocked SIGINT would take its default action and end the
  // process. Threads started afterwards inherit this mask.
  pthread_sigmask(SIG_BLOCK, &set_, &previous_);
  fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) close(fd_);
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

StopSignals::Pending StopSignals::take() {
  Pending pending;
  signalfd_siginfo info;
  while (fd_ >= 0 && read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (static_cast<int>(info.ssi_signo) == SIGWINCH)
      pending.resized = true;
    else if (!pending.stop)
      pending.stop = static_cast<int>(info.ssi_signo);
  }
  return pending;
}

void StopSignals::poll(DriverControl& control) {
  const Pending pending = take();
  if (pending.stop) control.stop(signal_status(pending.stop));
  if (pending.resized && on_resize_) on_resize_();
}

}  // namespace mode13::host
