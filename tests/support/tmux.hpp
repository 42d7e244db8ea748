#pragma once

// A real terminal for the tests: a tmux server of the test's own, with one 100 x 40 window.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace mode13::testing {

class Tmux {
 public:
  // Runs `command` under sh in the window, without a display in its environment.
  explicit Tmux(const std::string& command);
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string run(const std::vector<std::string>& args);
  // The window's text as it shows it now.
  std::string screen() { return run({"capture-pane", "-p"}); }
  // "A C\n": A 1 on the alternate screen, C 1 with the cursor shown.
  std::string state() { return run({"display-message", "-p", "#{alternate_on} #{cursor_flag}"}); }
  void keys(const std::string& keys) { run({"send-keys", keys}); }

 private:
  ProcessResult tmux(std::vector<std::string> args);
  std::string socket_;
};

// Whether the window comes to show a picture (the terminal host's half-block cells) within 10 s;
// if not, the failure says what it shows, and what the program that `dir` keeps the files of
// wrote there: its exit status (file "status") and its messages (file "err").
::testing::AssertionResult shows_picture(Tmux& tmux, const TempDir& dir);

// Whether `condition` comes true within `limit`, looking every 20 ms.
bool wait_for(const std::function<bool()>& condition,
              std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace mode13::testing
