// `mode13 build SOURCE -o NAME.EXE`: the DOS program it writes, and the names it refuses because
// DOS could not open them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content/content_image.hpp"
#include "support/process.hpp"
#include "tools/common/dos_file_name.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

ProcessResult mode13(const std::vector<std::string>& args) {
  return testing::run_process(kMode13, args);
}

TEST(DosNames, AreThoseDosCanOpen) {
  struct Case {
    const char* name;
    const char* problem;  // a piece of the reason, or null when DOS can open the name
  };
  const Case cases[] = {
      {"TOUR.EXE", nullptr},
      {"tour.exe", nullptr},
      {"12345678.EXE", nullptr},
      {"A.EXE", nullptr},
      {"MY-DEMO!.EXE", nullptr},
      {"{X}_#1~.EXE", nullptr},
      {"123456789.EXE", "at most 8 characters"},
      {"TOUR.EXEC", "at most 8 characters"},
      {".EXE", "no name before the dot"},
      {"A.B.EXE", "only one dot"},
      {"A B.EXE", "' ' is not allowed"},
      {"A+B.EXE", "'+' is not allowed"},
      {"A,B.EXE", "',' is not allowed"},
      {"A;B.EXE", "';' is not allowed"},
      {"A=B.EXE", "'=' is not allowed"},
      {"A[1].EXE", "'[' is not allowed"},
      {"A*.EXE", "'*' is not allowed"},
      {"\xC3\xA9.EXE", "beyond ASCII"},
      {"CON.EXE", "CON names a device"},
      {"nul.exe", "NUL names a device"},
      {"Lpt1.Exe", "LPT1 names a device"},
  };
  for (const Case& c : cases) {
    const auto problem = tools::dos_name_problem(c.name);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.name;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
  }
}

TEST(DosBuild, RefusesANameDosCannotOpenAndWritesNothing) {
  TempDir dir;
  for (const char* name : {"toolongname.exe", "a b.exe", "aux.exe"}) {
    const ProcessResult r = mode13({"build", "builtin", "-o", dir / name});
    EXPECT_EQ(r.status, 2) << name;  // a bad value
    EXPECT_NE(r.err.find(dir / name), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not a name DOS can open"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(testing::list_dir(dir.path()).empty());
}

#if MODE13_DOS_PLAYER_BUILT

std::uint16_t word_at(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The MZ header: what DOS reads to load the program.
TEST(DosBuild, WritesAnMzProgramThatCarriesTheShow) {
  TempDir dir;
  ProcessResult r = mode13({"build", MODE13_SOURCE_DIR "/examples/tour", "-o", dir / "tour.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The extension in any case.
  for (const char* name : {"TOUR.EXE", "tour.exe", "Tour.Exe"}) {
    r = mode13({"build", MODE13_SOURCE_DIR "/examples/tour", "-o", dir / name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("a DOS program"), std::string::npos) << r.err;
    const std::string exe = testing::read_file(dir / name);
    ASSERT_GT(exe.size(), 512u);
    EXPECT_EQ(exe.substr(0, 2), "MZ");
    const std::size_t pages = word_at(exe, 4), last_page = word_at(exe, 2);
    EXPECT_EQ((pages - (last_page != 0)) * 512 + last_page, exe.size()) << name;
    EXPECT_EQ(word_at(exe, 6), 0) << "relocations";
    const std::size_t header = std::size_t{word_at(exe, 8)} * 16;
    EXPECT_EQ(header, 32u);
    // The stack and the entry lie in the image's first 64 KB, segment 0 of the image.
    EXPECT_EQ(word_at(exe, 14), 0) << "SS";
    EXPECT_EQ(word_at(exe, 22), 0) << "CS";
    EXPECT_GT(word_at(exe, 16), 0) << "SP";
    EXPECT_LT(word_at(exe, 20), exe.size() - header) << "IP";
    // The show's image, exactly as the .show file holds it.
    const std::string image = testing::read_file(dir / "tour.show");
    const auto at =
        find_embedded_image({reinterpret_cast<const std::uint8_t*>(exe.data()), exe.size()});
    ASSERT_TRUE(at) << name;
    EXPECT_EQ(exe.substr(*at, image.size()), image) << name;
  }
  // mode13 finds the show inside the program and plays it.
  r = testing::run_process(kMode13,
                           {"run", dir / "TOUR.EXE", "--headless", "--key-at-second", "8"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "\r");
}

#endif  // MODE13_DOS_PLAYER_BUILT

}  // namespace
}  // namespace mode13
