// make install's layout: mode13 and intro in PREFIX/bin, the DOS, Windows and web players in
// PREFIX/share/mode13, the libretro core and its .info file in PREFIX/lib/libretro, the manual page
// in PREFIX/share/man/man1, the licence and the notices in PREFIX/share/doc/mode13, and the
// installed mode13 builds from them what the build folder's does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_process;
using testing::TempDir;

TEST(Install, TheInstalledToolBuildsEveryKindOfOutputAsTheBuildFoldersDoes) {
  TempDir dir;
  const std::string prefix = dir / "prefix";
  const auto installed =
      run_process(MODE13_CMAKE_COMMAND, {"--install", MODE13_BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/intro"));
  // The manual page holds the whole --help.
  const std::string manual = read_file(prefix + "/share/man/man1/mode13.1");
  EXPECT_TRUE(manual.starts_with(".TH MODE13 1")) << manual.substr(0, 80);
  EXPECT_NE(manual.find("usage: mode13 record SOURCE"), std::string::npos);
  EXPECT_NE(manual.find("--licences"), std::string::npos);
  // The licence and the notices, as they stand in the sources.
  for (const char* file : {"LICENSE", "NOTICES.md"}) {
    const std::string installed_file = prefix + "/share/doc/mode13/" + file;
    ASSERT_TRUE(fs::is_regular_file(installed_file)) << installed_file;
    EXPECT_TRUE(read_file(installed_file) == read_file(std::string(MODE13_SOURCE_DIR "/") + file))
        << file;
  }

  // The libretro core and its .info file, where a frontend is pointed at cores of one's own.
  for (const char* file : {"mode13_libretro.so", "mode13_libretro.info"}) {
    const std::string installed_file = prefix + "/lib/libretro/" + file;
    ASSERT_TRUE(fs::is_regular_file(installed_file)) << installed_file;
    EXPECT_TRUE(read_file(installed_file) ==
                read_file(std::string(MODE13_BUILD_DIR "/lib/") + file))
        << file;
  }

  const fs::path bin = MODE13_BIN_DIR;
  const std::string installed_tool = prefix + "/bin/mode13";
  // The intro, and each player for another machine that the build made.
  // Each by --target (the same kinds that the names give, but the Windows program's).
  struct Output {
    std::string name, player, target;
  };
  for (const Output& out :
       {Output{"x-intro", "intro", "linux"}, Output{"X.EXE", "intro-dos.exe", "dos"},
        Output{"x.html", "intro.html", "web"}, Output{"win.exe", "intro-windows.exe", "windows"}}) {
    SCOPED_TRACE(out.name);
    if (!fs::exists(bin / out.player)) continue;
    const std::string reference = dir / ("build-" + out.name), written = dir / out.name;
    std::vector<std::string> args = {"build", "builtin", "-o", reference, "--target", out.target};
    const auto from_build = run_process(bin / "mode13", args);
    ASSERT_EQ(from_build.status, 0) << from_build.err;
    args[3] = written;
    const auto from_install = run_process(installed_tool, args);
    ASSERT_EQ(from_install.status, 0) << from_install.err;
    EXPECT_TRUE(read_file(written) == read_file(reference));
  }
}

}  // namespace
}  // namespace mode13
