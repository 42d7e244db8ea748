// A built intro on a friend's machine: it names no library but glibc's, asks for no glibc newer
// than 2.35, and where SDL2 cannot be found it plays in the terminal, saying so in one line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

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

TEST(PortableIntro, NeedsOnlyGlibcsLibrariesFromVersion235) {
  TempDir dir;
  const std::string intro = build_intro(dir);
  const auto dynamic = run_tool({"readelf", "--dynamic", intro});
  ASSERT_EQ(dynamic.status, 0) << dynamic.err;
  std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0",
                                   "ld-linux-x86-64.so.2"};
#ifdef __SANITIZE_ADDRESS__
  // The sanitizer build's programs also need the sanitizers' own runtimes.
  allowed.insert({"libasan.so.8", "libubsan.so.1"});
#endif
  const std::set<std::string> needed = testing::words_after(dynamic.out, "Shared library: [", ']');
  EXPECT_TRUE(needed.contains("libc.so.6")) << dynamic.out;
  for (const std::string& library : needed)
    EXPECT_TRUE(allowed.contains(library)) << library << " is needed:\n" << dynamic.out;

  // The newest symbol version that it asks of glibc, as "(GLIBC_2.35)" in objdump's table.
  const auto symbols = run_tool({"objdump", "--dynamic-syms", intro});
  ASSERT_EQ(symbols.status, 0) << symbols.err;
  const auto versions = testing::words_after(symbols.out, "(GLIBC_2.", ')');
  ASSERT_FALSE(versions.empty()) << symbols.out;
  int newest = 0;
  for (const std::string& v : versions) newest = std::max(newest, std::stoi(v));
  EXPECT_LE(newest, 35) << "needs glibc 2." << newest;
  EXPECT_EQ(symbols.out.find("SDL_"), std::string::npos) << "SDL is linked";
}

// The folders where the loader would find SDL2: those its cache names and the default ones.
std::set<std::string> sdl_folders() {
  std::set<std::string> folders;
  const auto cache = run_tool({"ldconfig", "-p"});
  std::istringstream lines(cache.out);
  for (std::string line; std::getline(lines, line);) {
    const auto arrow = line.find("=> ");
    if (line.find("libSDL2-2.0.so.0 ") == std::string::npos || arrow == std::string::npos) continue;
    folders.insert(std::filesystem::path(line.substr(arrow + 3)).parent_path());
  }
  for (const char* folder : {"/lib", "/usr/lib", "/lib64", "/usr/lib64", "/usr/local/lib",
                             "/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu"})
    if (std::filesystem::exists(std::filesystem::path(folder) / "libSDL2-2.0.so.0"))
      folders.insert(folder);
  std::set<std::string> canonical;
  for (const std::string& f : folders) canonical.insert(std::filesystem::canonical(f));
  return canonical;
}

// A shell command that runs `command` where the loader cannot find SDL2: in a mount namespace of
// its own, each folder that holds SDL2 is overlaid with a folder whose whiteout hides the file.
std::string without_sdl(const TempDir& dir, const std::string& command) {
  std::string hide;
  int n = 0;
  for (const std::string& folder : sdl_folders()) {
    const std::string layer = dir / ("hide" + std::to_string(n++));
    hide += testing::join({"mkdir ", layer, " && mknod ", layer, "/libSDL2-2.0.so.0 c 0 0 && ",
                           "mount -t overlay overlay -o lowerdir=", layer, ":", folder, " ", folder,
                           " && "});
  }
  return testing::join({"unshare --mount --map-root-user sh -c '", hide, command, "'"});
}

TEST(PortableIntro, WithoutSdlItPlaysInTheTerminalAndSaysSo) {
  if (run_tool({"unshare", "--mount", "--map-root-user", "true"}).status != 0)
    GTEST_SKIP() << "no mount namespace can be made here to hide SDL2";
  TempDir dir;
  const std::string intro = build_intro(dir);
  std::filesystem::create_directory(dir / "empty");
  // A display is named, so that the player looks for SDL2 before it turns to the terminal.
  const std::string play = testing::join({"cd ", dir.path(), " && LD_LIBRARY_PATH=", dir / "empty",
                                          " DISPLAY=:99 exec ./mine-intro >out 2>err"});
  testing::Tmux tmux(
      testing::join({without_sdl(dir, play), "; echo $? >", dir / "status", "; sleep 30"}));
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

}  // namespace
}  // namespace mode13
