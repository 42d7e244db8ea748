// `mode13 build SOURCE -o OUT --target KIND`: every kind of output by name, the kinds it refuses,
// and the Windows program it writes: a GUI program for 64-bit Windows that needs only Windows'
// own DLLs and carries the show's image as a .show file holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "content/content_image.hpp"
#include "support/process.hpp"
#include "support/readme_figures.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::mode13;
using testing::number_before;
using testing::read_file;
using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

// The kind of file the bytes are, as the programs that open them tell.
std::string kind_of(const std::string& bytes) {
  if (bytes.rfind("M13I", 0) == 0 || bytes.size() == kImageSize) return "image";
  if (bytes.rfind("\x7f"
                  "ELF",
                  0) == 0)
    return "elf";
  if (bytes.rfind("<!", 0) == 0) return "page";
  if (bytes.rfind("MZ", 0) != 0 || bytes.size() < 64) return "unknown";
  const std::size_t pe =
      static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
  return pe + 4 < bytes.size() && bytes.compare(pe, 4, std::string("PE\0\0", 4)) == 0 ? "pe" : "mz";
}

TEST(BuildTarget, NamesEachKindOfOutputWhateverTheName) {
  struct Case {
    const char* target;
    const char* name;  // a name whose ending would choose another kind
    const char* player;
    const char* said;
    const char* kind;
  };
  const Case cases[] = {
      {"show", "a.exe", nullptr, "a content image", "image"},
      {"linux", "b.html", "intro", "a standalone intro", "elf"},
      {"dos", "C.SHO", "intro-dos.exe", "a DOS program", "mz"},
      {"web", "d.exe", "intro.html", "a web page", "page"},
      {"windows", "e.exe", "intro-windows.exe", "a Windows program", "pe"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    if (c.player && !fs::exists(fs::path(MODE13_BIN_DIR) / c.player)) continue;
    const auto r = mode13({"build", "builtin", "-o", dir / c.name, "--target", c.target});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("(") + c.said + ")"), std::string::npos) << r.err;
    EXPECT_EQ(kind_of(read_file(dir / c.name)), c.kind);
  }
  // --target=KIND as well; a Windows program not named .exe is written, with a warning.
  const auto r = mode13({"build", "builtin", "--target=show", "-o", dir / "f"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kind_of(read_file(dir / "f")), "image");
  if (fs::exists(MODE13_BIN_DIR "/intro-windows.exe")) {
    const auto w = mode13({"build", "builtin", "-o", dir / "g", "--target", "windows"});
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_NE(w.err.find("warning: " + dir / "g" +
                         ": Windows starts a program only by a name "
                         "that ends in .exe"),
              std::string::npos)
        << w.err;
  }
}

TEST(BuildTarget, RefusesAKindItDoesNotKnowAndWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"--target", "mac"},
       "--target mac: no such kind of output; the kinds are linux, windows, dos, web, show"},
      {{"--target", "Windows"}, "--target Windows: no such kind of output"},
      {{"--target"}, "--target needs a value"},
      {{"--target=dos", "--target", "web"}, "--target is given twice"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"build", "builtin", "-o", dir / "out.exe"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = mode13(args);
    EXPECT_EQ(r.status, 2) << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_TRUE(testing::list_dir(dir.path()).empty());
}

#if MODE13_WINDOWS_PLAYER_BUILT

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// What objdump -p says the program imports, the DLLs' names in small letters.
std::set<std::string> imported_dlls(const std::string& program) {
  const auto r = testing::run_tool({"x86_64-w64-mingw32-objdump", "-p", program});
  EXPECT_EQ(r.status, 0) << r.err;
  std::set<std::string> dlls;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("DLL Name: ");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 10);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    dlls.insert(name);
  }
  return dlls;
}

TEST(WindowsBuild, WritesAGuiProgramThatNeedsOnlyWindowsOwnDllsAndCarriesTheShow) {
  TempDir dir;
  auto r = mode13({"build", kTour, "-o", dir / "tour.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = mode13({"build", kTour, "-o", dir / "TOUR.exe", "--target", "windows"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string exe = read_file(dir / "TOUR.exe");
  ASSERT_EQ(kind_of(exe), "pe");
  const std::size_t pe = u32_at(exe, 0x3C);
  EXPECT_EQ(u32_at(exe, pe + 4) & 0xFFFF, 0x8664u) << "x86-64";
  EXPECT_EQ(u32_at(exe, pe + 24 + 68) & 0xFFFF, 2u) << "the GUI subsystem: no console window";
  EXPECT_LT(exe.size(), 1u << 20);
  // Mode13's licence and the notices of the runtime linked in, as some of their licences ask of
  // every copy (NOTICES.md names them).
  const std::string notices =
      read_file(MODE13_SOURCE_DIR "/LICENSE") + "\n" + read_file(MODE13_SOURCE_DIR "/NOTICES.md");
  EXPECT_NE(exe.find(notices), std::string::npos);
  // The show's image, exactly as the .show file holds it.
  const std::string image = read_file(dir / "tour.show");
  const auto at =
      find_embedded_image({reinterpret_cast<const std::uint8_t*>(exe.data()), exe.size()});
  ASSERT_TRUE(at);
  EXPECT_EQ(exe.substr(*at, image.size()), image);
  // The player and its test variant need Windows' own DLLs alone: the C++ runtime, libgcc and
  // winpthread are inside.
  const std::set<std::string> windows_own = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll",
                                             "msvcrt.dll"};
  for (const std::string& program :
       {dir / "TOUR.exe", std::string(MODE13_BIN_DIR) + "/intro-windows-test.exe"}) {
    const std::set<std::string> dlls = imported_dlls(program);
    EXPECT_TRUE(dlls.count("kernel32.dll")) << program;
    for (const std::string& dll : dlls)
      EXPECT_TRUE(windows_own.count(dll)) << program << ": " << dll;
  }
  // mode13 finds the show inside the program: it plays it, and unpacks it to a folder that
  // builds the same image again.
  r = testing::mode13_run({dir / "TOUR.exe", "--headless", "--key-at-second", "8"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
  r = mode13({"unpack", dir / "TOUR.exe", "-o", dir / "again"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = mode13({"build", dir / "again", "-o", dir / "again.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read_file(dir / "again.show") == image);
}

// The README's "On Windows" gives the size of every Windows program as the player is built.
TEST(WindowsReadme, GivesTheProgramsSize) {
  // Its lines joined, so that a figure reads the same wherever the text wraps.
  std::string section = testing::readme_section("On Windows");
  ASSERT_FALSE(section.empty()) << "no section \"On Windows\" in the README";
  std::replace(section.begin(), section.end(), '\n', ' ');
  const std::string player = read_file(MODE13_BIN_DIR "/intro-windows.exe");
  ASSERT_FALSE(player.empty());
  const long size = static_cast<long>(player.size());
  EXPECT_EQ(number_before(section, " bytes ("), size) << "the README's \"N bytes (M KB)\"";
  EXPECT_EQ(number_before(section, " KB): "), (size + 500) / 1000);
  // Every show makes a program of the same size.
  TempDir dir;
  const auto built = mode13({"build", kTour, "-o", dir / "TOUR.exe", "--target", "windows"});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(read_file(dir / "TOUR.exe").size(), player.size());
}

#endif  // MODE13_WINDOWS_PLAYER_BUILT

}  // namespace
}  // namespace mode13
