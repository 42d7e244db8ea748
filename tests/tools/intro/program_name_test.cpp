// The player takes no command line, and its messages name it by the name it was started with: a
// built intro copied to mine-intro says "mine-intro: ...".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.hpp"
#include "support/tmux.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

const std::string kIntro = MODE13_BIN_DIR "/intro";

// Without a display and without a terminal (a session of its own) there is nothing to play on.
TEST(IntroName, ItsMessagesNameItAsItWasStartedAndItIgnoresItsArguments) {
  TempDir dir;
  std::filesystem::copy_file(kIntro, dir / "mine-intro");
  std::filesystem::permissions(dir / "mine-intro", std::filesystem::perms::owner_all);
  const testing::EnvChanges no_display = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const ProcessResult plain = testing::run_tool({"setsid", "-w", dir / "mine-intro"}, no_display);
  EXPECT_EQ(plain.err,
            "mine-intro: no display; playing in the terminal\n"
            "mine-intro: no terminal to play in\n");
  EXPECT_NE(plain.status, 0);
  // Arguments change nothing: there is no help, no option.
  const ProcessResult with_args =
      testing::run_tool({"setsid", "-w", dir / "mine-intro", "--help", "x"}, no_display);
  EXPECT_EQ(with_args.err, plain.err);
  EXPECT_EQ(with_args.out, plain.out);
  EXPECT_EQ(with_args.status, plain.status);
}

// In a real terminal it plays, and its one line names it.
TEST(IntroName, InATerminalItSaysItsOwnName) {
  TempDir dir;
  std::filesystem::copy_file(kIntro, dir / "mine-intro");
  std::filesystem::permissions(dir / "mine-intro", std::filesystem::perms::owner_all);
  testing::Tmux tmux(testing::join({"cd ", dir.path(), " && ./mine-intro --help 2>err; echo $? >",
                                    dir / "status", "; sleep 30"}));
  ASSERT_TRUE(testing::shows_picture(tmux, dir));
  tmux.keys("Space");
  ASSERT_TRUE(testing::wait_for([&] { return !testing::read_file(dir / "status").empty(); }));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n");
  EXPECT_EQ(testing::read_file(dir / "err"), "mine-intro: no display; playing in the terminal\n");
}

}  // namespace
}  // namespace mode13
