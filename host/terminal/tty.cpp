/*
 * Switches the controlling terminal to raw keys and the alternate screen and back, and moves bytes
 * both ways over one descriptor. The constructor only saves the terminal's modes; take_over()
 * derives the raw ones from that copy, and restore() puts the copy back if taken_ says the
 * terminal is held.
 */
#include "host/terminal/tty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "host/realtime/host_unavailable.hpp"
#include "io/file_errors.hpp"

namespace mode13::host {

namespace {

// Alternate screen on, cursor hidden, colours reset, screen cleared.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// Colours reset, cursor shown, main screen back.
constexpr std::string_view kLeave = "\x1b[0m\x1b[?25h\x1b[?1049l";

}  // namespace

Tty::Tty() {
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  // ENXIO: the process has no controlling terminal at all.
  if (fd_ < 0)
    throw HostUnavailable(errno == ENXIO ? std::string("no terminal to play in")
                                         : "no terminal: /dev/tty: " + io::file_error_text(errno));
  if (!isatty(fd_) || tcgetattr(fd_, &saved_) != 0) {
    ::close(fd_);
    throw HostUnavailable("no terminal: /dev/tty is not a terminal");
  }
}

Tty::~Tty() {
  restore();
  ::close(fd_);
}

void Tty::take_over() {
  termios raw = saved_;
  raw.c_iflag &=
      static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
  // Without ISIG, Ctrl+C arrives as the byte 03h instead of raising SIGINT.
  raw.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
  raw.c_cflag |= CS8;
  // With both at 0, a read returns at once even when no key waits.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSAFLUSH, &raw);
  taken_ = true;
  write(kEnter);
}

void Tty::restore() {
  if (!taken_) return;
  taken_ = false;
  write(kLeave);
  // TCSAFLUSH lets kLeave drain first and drops unread keys, which would otherwise reach the
  // shell.
  tcsetattr(fd_, TCSAFLUSH, &saved_);
}

Tty::Size Tty::size() const {
  winsize ws{};
  // A failed call or a zero dimension gives the default 80 x 24.
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
  return {ws.ws_col, ws.ws_row};
}

bool Tty::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The output queue is full: waits up to 100 ms for room instead of spinning, then retries
      // the same bytes.
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    // A write may take only part, so the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string Tty::read_available() {
  std::string bytes;
  char buf[256];
  while (true) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace mode13::host
