#include "support/xvfb.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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

}  // namespace

Xvfb::Xvfb(const std::string& screen) {
  // Tests run side by side, each with a server of its own: each looks from a place of its own.
  const int first = 90 + static_cast<int>(::getpid() % 400) * 2;
  for (int n = first; n < first + 100 && display_.empty(); ++n)
    if (display_free(n)) display_ = join({":", std::to_string(n)});
  server_ = std::make_unique<ChildProcess>(
      "Xvfb", std::vector<std::string>{display_, "-screen", "0", screen, "-nolisten", "tcp"});
  for (int i = 0; i < 500 && !std::filesystem::exists(socket()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Xvfb::~Xvfb() {
  server_->signal(SIGTERM);
  server_->wait(5);
}

bool Xvfb::ready() const {
  return !display_.empty() && std::filesystem::exists(socket()) && server_->running();
}

EnvChanges Xvfb::env() const {
  return {join({"DISPLAY=", display_}), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER",
          "WAYLAND_DISPLAY"};
}

std::string Xvfb::socket() const {
  return join({"/tmp/.X11-unix/X", display_.substr(1)});
}

}  // namespace mode13::testing
