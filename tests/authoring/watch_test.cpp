// mode13 run DIR --watch: an author edits the show folder while it plays in its window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/process.hpp"

namespace mode13 {
namespace {

using namespace std::chrono_literals;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  for (auto waited = 0ms; waited < limit; waited += 20ms) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

TEST(Watch, EditsRestartTheShowAndErrorsKeepTheLastGoodOne) {
  testing::TempDir dir;
  const std::string show = dir / "show";
  ASSERT_EQ(testing::run_process(kMode13, {"new", show}).status, 0);
  // Effects that take no time, so that each run of the show is short.
  std::string toml = testing::read_file(testing::join({show, "/show.toml"}));
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"slide_glyphs_right\"", "\"keep_text_screen\""},
        {"\"fade_in_from_black\"", "\"copy_whole_blanked\""},
        {"\"wipe_rows_to_middle\"", "\"copy_whole_blanked\""}}) {
    const auto at = toml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    toml.replace(at, from.size(), to);
  }
  testing::write_file(testing::join({show, "/show.toml"}), toml);
  // Each run of the show gets the key at 0.5 s, ends, and writes its one carriage return; its
  // final screen then stays until the next change.
  testing::ChildProcess child(kMode13, {"run", show, "--watch", "--key-at-second", "0.5"},
                              {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  const auto runs_ended = [&] {
    const std::string out = child.out();
    return std::count(out.begin(), out.end(), '\r');
  };
  ASSERT_TRUE(wait_for([&] { return runs_ended() == 1; }, 10s)) << child.err();

  // An edit: the show starts again from its beginning, within a second.
  const std::string script = testing::read_file(testing::join({show, "/script.txt"}));
  testing::write_file(testing::join({show, "/script.txt"}), script + "\nAnd one more line.\n");
  const auto edited = std::chrono::steady_clock::now();
  ASSERT_TRUE(wait_for(
      [&] { return child.err().find("changed; playing it from the start") != std::string::npos; },
      3s))
      << child.err();
  EXPECT_LT(std::chrono::steady_clock::now() - edited, 1500ms);
  ASSERT_TRUE(wait_for([&] { return runs_ended() == 2; }, 10s)) << child.err();

  // A broken show.toml: its error is said, and the last good show goes on.
  testing::write_file(testing::join({show, "/show.toml"}), toml + "\n[[[ not toml\n");
  ASSERT_TRUE(wait_for(
      [&] {
        return child.err().find("has errors; the last good show goes on") != std::string::npos;
      },
      3s))
      << child.err();
  EXPECT_NE(child.err().find("show.toml:"), std::string::npos) << child.err();
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(child.running());
  EXPECT_EQ(runs_ended(), 2);

  // Mended: it plays again.
  testing::write_file(testing::join({show, "/show.toml"}), toml);
  ASSERT_TRUE(wait_for([&] { return runs_ended() == 3; }, 10s)) << child.err();
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait(5), 128 + SIGTERM);
}

TEST(Watch, GoesWithAShowFolderInAWindowOnly) {
  testing::TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"run", "builtin", "--watch"},
           {"run", dir.path(), "--watch", "--headless"},
           {"run", dir.path(), "--watch", "--terminal"},
           {"run", dir.path(), "--watch", "--trace", dir / "t"}}) {
    const auto r = testing::run_process(kMode13, args, {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
}  // namespace mode13
