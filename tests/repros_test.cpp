// The inputs in tests/repros/, each of which once crashed mode13, made it misbehave or refused a
// valid show, played as a user plays them: each now ends in a clear error or a correct result,
// within bounded time, memory and output.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/content_images.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::mode13;
using testing::ProcessResult;
using testing::TempDir;

const std::string kRepros = MODE13_SOURCE_DIR "/tests/repros/";

// No input may make mode13 hold more than this beyond what it holds for the built-in show.
constexpr long kMostExtraMemoryKb = 64 << 10;
// Nor write more than this about one file, nor a longer line than this.
constexpr std::size_t kMostMessageBytes = 32 << 10;
constexpr std::size_t kMostLineBytes = 1 << 10;

std::size_t longest_line(const std::string& text) {
  std::size_t longest = 0, start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

struct FolderCase {
  const char* repro;
  const char* toml;  // show.toml; empty: the repro is show.toml
  const char* name;  // the repro's name in the folder
  const char* message;
};

TEST(Repros, BrokenFolderFilesEndInAClearErrorWithBoundedMemoryAndOutput) {
  TempDir dir;
  fs::create_directories(dir / "plain");
  testing::write_file(dir / "plain/show.toml", "");
  const ProcessResult plain = mode13({"check", dir / "plain"});
  ASSERT_EQ(plain.status, 0) << plain.err;

  const FolderCase cases[] = {
      {"toml_deep_dotted_segv.toml", "", "show.toml",
       "show.toml:1:34: error: show.toml nests 17 levels deep here; more than 16 are refused"},
      {"toml_ub_unreachable.toml", "", "show.toml",
       "show.toml:1:5: error: a character beyond ASCII outside a string or a comment"},
      {"toml_assert.toml", "", "show.toml", "show.toml:1:2: error: a table header needs a name"},
      {"png_41B_ztxt.png", "picture = \"p.png\"\n", "p.png",
       "p.png: error: truncated: the file ends after 41 bytes"},
      {"png_fuzzer_oom_744B.png", "picture = \"p.png\"\n", "p.png",
       "p.png: error: truncated: the file ends after 744 bytes"},
      {"mml_64K_invalid_utf8.mml", "[tune]\nfile = \"t.mml\"\n", "t.mml",
       "t.mml:1:51: error: more errors follow in this file; only the first 50 are listed"},
      {"script_trailing_bracket.txt", "script = \"s.txt\"\n", "s.txt",
       "s.txt:1:7: error: this \"[\" and the \"[\" of the end marker [END] added after the text "
       "make a \"[[\""},
      {"toml_quote_after_value.toml", "", "show.toml",
       "show.toml:1:6: error: unexpected '\"' after the value"},
      {"toml_date_without_time.toml", "", "show.toml",
       "show.toml:1:3: error: \"1979-05-27T*:\" is not a date or time (a date and time needs its "
       "whole time after the date"},
      {"toml_control_in_date.toml", "", "show.toml",
       "show.toml:1:3: error: \"1979-04-2\" is not a date or time"},
      {"toml_backslash_beyond_ascii.toml", "", "show.toml",
       "show.toml:1:1: error: a name cannot be a \"\"\" string"},
      {"toml_quote_in_bare_value.toml", "", "show.toml",
       "show.toml:1:6: error: unexpected \"=\" after the value"},
      {"toml_date_blank_digit.toml", "", "show.toml",
       "show.toml:2:3: error: \"9660-05-27 7\" is not a date or time (a date and time needs its "
       "whole time after the date"},
      {"toml_ten_then_blank_digit.toml", "", "show.toml",
       "show.toml:2:3: error: \"9$60-05-27\" is not a number"},
      {"toml_long_name.toml", "", "show.toml",
       "show.toml:2:53: error: cycling.slots.mode \"toward_higher.a.a."},
  };
  for (const FolderCase& c : cases) {
    const std::string folder = dir / c.repro;
    fs::create_directories(folder);
    fs::copy_file(kRepros + c.repro, folder + "/" + c.name);
    if (*c.toml) testing::write_file(folder + "/show.toml", c.toml);
    // check lists the error with its line; build and run say it and stop, all with status 1.
    const ProcessResult check = mode13({"check", folder});
    EXPECT_EQ(check.status, 1) << c.repro << "\n" << check.err.substr(0, 2000);
    EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err.substr(0, 2000);
    EXPECT_LT(check.err.size(), kMostMessageBytes) << c.repro;
    EXPECT_LT(longest_line(check.err), kMostLineBytes) << c.repro;
    EXPECT_LT(check.peak_memory_kb - plain.peak_memory_kb, kMostExtraMemoryKb) << c.repro;
    const ProcessResult build = mode13({"build", folder, "-o", folder + ".show"});
    EXPECT_EQ(build.status, 1) << c.repro << "\n" << build.err.substr(0, 2000);
    EXPECT_LT(build.err.size(), kMostMessageBytes) << c.repro;
    const ProcessResult run = mode13({"run", folder, "--headless"});
    EXPECT_EQ(run.status, 1) << c.repro << "\n" << run.err.substr(0, 2000);
  }
  EXPECT_FALSE(fs::exists(dir / "toml_assert.toml.show"));
}

// These images were written before images carried a check value: they play as they are, and build
// again to the same payload, now with its check value.
TEST(Repros, ImagesThatPlayUnpackToFoldersThatBuildThemAgain) {
  TempDir dir;
  for (const char* repro :
       {"unpack_space_script.show", "unpack_no_end_marker.show", "unpack_font_selector.show"}) {
    const std::string image = kRepros + repro, folder = dir / repro;
    const ProcessResult run = mode13({"run", image, "--headless", "--key-at-second", "5"});
    EXPECT_EQ(run.status, 0) << repro << "\n" << run.err;
    const ProcessResult unpack = mode13({"unpack", image, "-o", folder});
    ASSERT_EQ(unpack.status, 0) << repro << "\n" << unpack.err;
    const ProcessResult build = mode13({"build", folder, "-o", folder + ".show"});
    ASSERT_EQ(build.status, 0) << repro << "\n" << build.err;
    const ContentImage old = testing::image_of(testing::read_file(image));
    ASSERT_EQ(testing::version1(old), old) << repro;
    EXPECT_EQ(testing::read_file(folder + ".show"), testing::image_text(testing::resealed(old)))
        << repro;
  }
}

}  // namespace
}  // namespace mode13
