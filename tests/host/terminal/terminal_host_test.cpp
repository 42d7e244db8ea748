// The terminal host in a real terminal (tmux): the picture appears, a key ends the show, and the
// terminal is the viewer's again on every way out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "content/shipped.hpp"
#include "support/process.hpp"
#include "support/tmux.hpp"

namespace mode13 {
namespace {

using namespace std::chrono_literals;
using testing::run_tool;

using testing::Tmux;
using testing::wait_for;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

// Runs mode13 in the terminal; afterwards records its status and the terminal's modes.
std::string show_command(const testing::TempDir& dir, const std::string& options) {
  return testing::join({kMode13, " run builtin ", options, " >", dir / "out", " 2>", dir / "err",
                        "; echo $? >", dir / "status", "; stty -a >", dir / "stty", "; sleep 30"});
}

void expect_terminal_restored(Tmux& tmux, const testing::TempDir& dir) {
  // Main screen, cursor visible. tmux reads the pane's output on its own time, so its view of
  // the terminal may lag behind the program's end for a moment.
  EXPECT_TRUE(wait_for([&] { return tmux.state() == "0 1\n"; })) << tmux.state();
  // Cooked mode again: stty lists each mode, with a '-' in front when it is off.
  std::string stty = testing::join({" ", testing::read_file(dir / "stty")});
  for (char& c : stty)
    if (c == '\n' || c == ';') c = ' ';
  for (const char* mode : {" icanon ", " echo ", " isig ", " icrnl "})
    EXPECT_NE(stty.find(mode), std::string::npos) << mode << " in" << stty;
}

TEST(TerminalHost, PlaysTheShowAndLeavesTheClosingMessageOnTheMainScreen) {
  testing::TempDir dir;
  Tmux tmux(show_command(dir, "--terminal"));
  ASSERT_TRUE(wait_for([&] { return tmux.state() == "1 0\n"; })) << tmux.state();
  ASSERT_TRUE(testing::shows_picture(tmux, dir));
  tmux.keys("Space");
  ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "stty").empty(); }));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n") << testing::read_file(dir / "err");
  EXPECT_EQ(testing::read_file(dir / "out"), "\r");
  expect_terminal_restored(tmux, dir);
  const ClosingMessage m = shipped_message();
  const std::string message(m.begin(), m.end());
  EXPECT_TRUE(wait_for([&] { return tmux.screen().find(message) != std::string::npos; }))
      << tmux.screen();
}

TEST(TerminalHost, CtrlCAndSignalsRestoreTheTerminal) {
  struct Case {
    const char* name;
    // Ends the run whose command line is `command`.
    std::function<void(Tmux&, const std::string& command)> end;
    const char* status;
  };
  const Case cases[] = {
      {"Ctrl+C", [](Tmux& t, const std::string&) { t.keys("C-c"); }, "130\n"},
      // The signal goes to this test's own program only: its command line names the test's
      // own folder, and tests may run side by side.
      {"SIGTERM",
       [](Tmux&, const std::string& command) {
         run_tool({"pkill", "-TERM", "-f", testing::join({"^", command, "$"})});
       },
       "143\n"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::string options = testing::join({"--terminal --trace ", dir / "trace"});
    Tmux tmux(show_command(dir, options));
    ASSERT_TRUE(wait_for([&] { return tmux.state() == "1 0\n"; })) << c.name;
    c.end(tmux, testing::join({kMode13, " run builtin ", options}));
    ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "stty").empty(); })) << c.name;
    EXPECT_EQ(testing::read_file(dir / "status"), c.status) << c.name;
    EXPECT_EQ(testing::read_file(dir / "out"), "") << c.name;
    expect_terminal_restored(tmux, dir);
  }
}

TEST(TerminalHost, TheIntroPlaysItsOwnShowForAViewer) {
  testing::TempDir dir;
  Tmux tmux(
      testing::join({MODE13_BIN_DIR "/intro >", dir / "out", " 2>", dir / "err", "; echo $? >",
                     dir / "status", "; stty -a >", dir / "stty", "; sleep 30"}));
  ASSERT_TRUE(wait_for([&] { return tmux.state() == "1 0\n"; })) << tmux.state();
  tmux.keys("Space");
  ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "stty").empty(); }));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n");
  EXPECT_EQ(testing::read_file(dir / "out"), "\r");
  EXPECT_EQ(testing::read_file(dir / "err"), "intro: no display; playing in the terminal\n");
  expect_terminal_restored(tmux, dir);
}

TEST(TerminalHost, WithoutADisplayTheViewerGetsTheTerminal) {
  testing::TempDir dir;
  Tmux tmux(show_command(dir, "--key-at-second 1"));
  ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "stty").empty(); }, 10s));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n");
  EXPECT_EQ(testing::read_file(dir / "err"), "mode13 run: no display; playing in the terminal\n");
  expect_terminal_restored(tmux, dir);
}

}  // namespace
}  // namespace mode13
