/*
 * Drives a tmux server on a socket of its own and polls until a condition holds. The process id
 * and a counter make the socket name differ between objects and between test processes running at
 * once, and the destructor's kill-server reaches that server alone.
 */
#include "support/tmux.hpp"

#include <unistd.h>

#include <thread>

namespace mode13::testing {

namespace {

int next_id() {
  static int id = 0;
  return id++;
}

}  // namespace

Tmux::Tmux(const std::string& command) {
  socket_ = join({"mode13-test-", std::to_string(::getpid()), "-", std::to_string(next_id())});
  tmux({"new-session", "-d", "-x", "100", "-y", "40", command});
}

Tmux::~Tmux() {
  tmux({"kill-server"});
}

std::string Tmux::run(const std::vector<std::string>& args) {
  return tmux(args).out;
}

ProcessResult Tmux::tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-L", socket_});
  // Without TMUX in the environment, tmux does not take the new session for a nested one when the
  // tests run inside tmux.
  return run_tool(args, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TMUX"});
}

::testing::AssertionResult shows_picture(Tmux& tmux, const TempDir& dir) {
  if (wait_for([&] { return tmux.screen().find("\u2580") != std::string::npos; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no picture; screen:\n"
                                       << tmux.screen() << "\nstatus: " << read_file(dir / "status")
                                       << "\nerr: " << read_file(dir / "err");
}

bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  using namespace std::chrono_literals;
  for (auto waited = 0ms; waited < limit; waited += 20ms) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  // One last look after the final sleep.
  return condition();
}

}  // namespace mode13::testing
