// A built intro, and mode13 itself, on a friend's machine: each names no library but glibc's and
// asks for no glibc newer than 2.35; where neither SDL2 nor the C++ runtime can be found, the
// intro plays in the terminal, saying so in one line, and mode13 makes, checks, builds and plays
// a show there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "support/process.hpp"
#include "support/tmux.hpp"

namespace mode13 {
namespace {

using testing::run_tool;
using testing::TempDir;
using testing::wait_for;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

// The starter show built into a standalone intro, as a newcomer makes one.
std::string build_intro(const TempDir& dir) {
  const auto made = testing::run_process(kMode13, {"new", dir / "mine"});
  EXPECT_EQ(made.status, 0) << made.err;
  const auto built =
      testing::run_process(kMode13, {"build", dir / "mine", "-o", dir / "mine-intro"});
  EXPECT_EQ(built.status, 0) << built.err;
  return dir / "mine-intro";
}

// The libraries that `program` needs and the newest glibc it asks for are glibc's own, from 2.35.
void expect_needs_only_glibc(const std::string& program) {
  SCOPED_TRACE(program);
  const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0",
                                         "ld-linux-x86-64.so.2"};
  const std::set<std::string> needed = testing::needed_libraries(program);
  EXPECT_TRUE(needed.contains("libc.so.6"));
  for (const std::string& library : needed) EXPECT_TRUE(allowed.contains(library)) << library;

  // The newest symbol version that it asks of glibc, as "(GLIBC_2.35)" in objdump's table.
  const auto symbols = run_tool({"objdump", "--dynamic-syms", program});
  ASSERT_EQ(symbols.status, 0) << symbols.err;
  const auto versions = testing::words_after(symbols.out, "(GLIBC_2.", ')');
  ASSERT_FALSE(versions.empty()) << symbols.out;
  int newest = 0;
  for (const std::string& v : versions) newest = std::max(newest, std::stoi(v));
  EXPECT_LE(newest, 35) << "needs glibc 2." << newest;
  EXPECT_EQ(symbols.out.find("SDL_"), std::string::npos) << "SDL is linked";
}

TEST(PortablePrograms, TheIntroAndMode13NeedOnlyGlibcsLibrariesFromVersion235) {
  TempDir dir;
  expect_needs_only_glibc(build_intro(dir));
  expect_needs_only_glibc(kMode13);
}

// What a machine with only glibc lacks: SDL2, and the C++ runtime (libstdc++ and libgcc's
// unwinder). The sanitizer build's programs need the latter for the sanitizers' own runtimes.
std::vector<std::string> missing_libraries() {
#ifdef __SANITIZE_ADDRESS__
  return {"libSDL2-2.0.so.0"};
#else
  return {"libSDL2-2.0.so.0", "libstdc++.so.6", "libgcc_s.so.1"};
#endif
}

// The folders where the loader would find `library`: those its cache names and the default ones.
std::set<std::string> folders_holding(const std::string& library) {
  std::set<std::string> folders;
  const auto cache = run_tool({"ldconfig", "-p"});
  std::istringstream lines(cache.out);
  for (std::string line; std::getline(lines, line);) {
    const auto arrow = line.find("=> ");
    if (line.find(library + " ") == std::string::npos || arrow == std::string::npos) continue;
    folders.insert(std::filesystem::path(line.substr(arrow + 3)).parent_path());
  }
  for (const char* folder : {"/lib", "/usr/lib", "/lib64", "/usr/lib64", "/usr/local/lib",
                             "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"})
    if (std::filesystem::exists(std::filesystem::path(folder) / library)) folders.insert(folder);
  std::set<std::string> canonical;
  for (const std::string& f : folders) canonical.insert(std::filesystem::canonical(f));
  return canonical;
}

// A shell command that runs `command` where the loader finds none of missing_libraries(): in a
// mount namespace of its own, each folder that holds one is overlaid with a folder whose whiteouts
// hide them.
std::string on_a_machine_with_only_glibc(const TempDir& dir, const std::string& command) {
  std::map<std::string, std::vector<std::string>> hidden;  // folder: the libraries it holds
  for (const std::string& library : missing_libraries())
    for (const std::string& folder : folders_holding(library)) hidden[folder].push_back(library);
  std::string hide;
  int n = 0;
  for (const auto& [folder, libraries] : hidden) {
    const std::string layer = dir / ("hide" + std::to_string(n++));
    hide += testing::join({"mkdir ", layer, " && "});
    for (const std::string& library : libraries)
      hide += testing::join({"mknod ", layer, "/", library, " c 0 0 && "});
    hide += testing::join(
        {"mount -t overlay overlay -o lowerdir=", layer, ":", folder, " ", folder, " && "});
  }
  return testing::join({"unshare --mount --map-root-user sh -c '", hide, command, "'"});
}

bool can_hide_libraries() {
  return run_tool({"unshare", "--mount", "--map-root-user", "true"}).status == 0;
}

TEST(PortablePrograms, WithoutSdlTheIntroPlaysInTheTerminalAndSaysSo) {
  if (!can_hide_libraries()) GTEST_SKIP() << "no mount namespace can be made here to hide SDL2";
  TempDir dir;
  const std::string intro = build_intro(dir);
  std::filesystem::create_directory(dir / "empty");
  // A display is named, so that the player looks for SDL2 before it turns to the terminal.
  const std::string play = testing::join({"cd ", dir.path(), " && LD_LIBRARY_PATH=", dir / "empty",
                                          " DISPLAY=:99 exec ./mine-intro >out 2>err"});
  testing::Tmux tmux(testing::join(
      {on_a_machine_with_only_glibc(dir, play), "; echo $? >", dir / "status", "; sleep 30"}));
  ASSERT_TRUE(testing::shows_picture(tmux, dir));
  tmux.keys("Space");
  ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "status").empty(); }));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n") << testing::read_file(dir / "err");
  EXPECT_EQ(testing::read_file(dir / "out"), "\r");
  // One line of our own, and nothing else.
  const std::string err = testing::read_file(dir / "err");
  EXPECT_NE(err.find("a window needs SDL2 (libSDL2-2.0.so.0), which cannot be loaded here; "
                     "playing in the terminal\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// mode13 copied to another machine with the player beside it, as `make install` puts them: it
// makes, checks and builds a show, and plays it in the terminal.
TEST(PortablePrograms, Mode13MakesChecksBuildsAndPlaysAShowWithOnlyGlibc) {
  if (!can_hide_libraries()) GTEST_SKIP() << "no mount namespace can be made here to hide SDL2";
  TempDir dir;
  std::filesystem::create_directory(dir / "bin");
  for (const char* program : {"mode13", "intro"}) {
    const std::string copy = dir / "bin" + "/" + program;
    std::filesystem::copy_file(std::string(MODE13_BIN_DIR "/") + program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  }
  std::filesystem::create_directory(dir / "empty");
  const std::string work = testing::join(
      {"cd ", dir.path(), " && export LD_LIBRARY_PATH=", dir / "empty",
       " DISPLAY=:99 && bin/mode13 new mine 2>new && bin/mode13 check mine 2>check && ",
       "bin/mode13 build mine -o mine-intro 2>build && exec bin/mode13 run mine >out 2>err"});
  testing::Tmux tmux(testing::join(
      {on_a_machine_with_only_glibc(dir, work), "; echo $? >", dir / "status", "; sleep 30"}));
  ASSERT_TRUE(testing::shows_picture(tmux, dir))
      << testing::read_file(dir / "new") << testing::read_file(dir / "check")
      << testing::read_file(dir / "build");
  tmux.keys("Space");
  ASSERT_TRUE(wait_for([&] { return !testing::read_file(dir / "status").empty(); }));
  EXPECT_EQ(testing::read_file(dir / "status"), "0\n") << testing::read_file(dir / "err");
  EXPECT_NE(testing::read_file(dir / "check").find("no problems found"), std::string::npos)
      << testing::read_file(dir / "check");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "mine-intro"));
  const std::string err = testing::read_file(dir / "err");
  EXPECT_NE(err.find("a window needs SDL2 (libSDL2-2.0.so.0), which cannot be loaded here; "
                     "playing in the terminal\n"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace mode13
