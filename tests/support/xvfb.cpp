#include "support/xvfb.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace mode13::testing {

namespace {

// A display number is taken while the process named in its lock file lives.
bool display_free(int n) {
  const std::string lock = read_file(join({"/tmp/.X", std::to_string(n), "-lock"}));
  if (lock.empty()) return true;
  const int pid = std::atoi(lock.c_str());
  return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// Whether an X server takes clients at `path`: the opening of an X connection (little-endian,
// protocol 11.0, no authorisation) answered with success. The socket file alone stands before
// the server has finished starting, on a busy machine for a good while.
bool takes_clients(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const unsigned char opening[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  unsigned char answer = 0;
  pollfd readable{fd, POLLIN, 0};
  const bool taken =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, opening, sizeof opening, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof opening) &&
      ::poll(&readable, 1, 1000) == 1 && ::read(fd, &answer, 1) == 1 && answer == 1;
  ::close(fd);
  return taken;
}

}  // namespace

Xvfb::Xvfb(const std::string& screen) {
  // Tests run side by side, each with a server of its own: each looks from a place of its own.
  const int first = 90 + static_cast<int>(::getpid() % 400) * 2;
  for (int n = first; n < first + 100 && display_.empty(); ++n)
    if (display_free(n)) display_ = join({":", std::to_string(n)});
  // -noreset: an X server starts afresh when its last client leaves, and refuses clients while it
  // does; a client that looks and leaves (this one's check below, xdotool) must not make the
  // program that opens its window meet that.
  server_ = std::make_unique<ChildProcess>(
      "Xvfb",
      std::vector<std::string>{display_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (server_->running() && !(taking_ = takes_clients(socket())) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

Xvfb::~Xvfb() {
  server_->signal(SIGTERM);
  server_->wait(5);
}

bool Xvfb::ready() const {
  return !display_.empty() && taking_ && server_->running();
}

EnvChanges Xvfb::env() const {
  return {join({"DISPLAY=", display_}), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER",
          "WAYLAND_DISPLAY"};
}

std::string Xvfb::socket() const {
  return join({"/tmp/.X11-unix/X", display_.substr(1)});
}

}  // namespace mode13::testing
