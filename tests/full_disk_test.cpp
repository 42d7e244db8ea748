// Every kind of output meeting a full disk while it is written: under a file size limit
// (prlimit --fsize, as a full disk or a quota does it) each command ends with status 1 and one
// line that names the file and says why, and leaves no file behind, half written or temporary.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

// Far smaller than any of the outputs below.
constexpr const char* kFileSizeLimit = "--fsize=1000";

struct Case {
  const char* output;             // in the output folder
  std::vector<std::string> args;  // OUT stands for the output's path
  const char* says;
  bool frames = false;  // OUT is a folder of frames, which the run makes first
  const char* limit = kFileSizeLimit;
};

TEST(FullDisk, EveryOutputEndsInOneLineAndLeavesNothing) {
  const std::vector<std::string> run = {"run", kTour, "--headless", "--key-at-second", "13"};
  const auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const char* const too_large = "cannot write: the file would be larger than the system allows";
  const Case cases[] = {
      // Frame 800 is the tour's picture: a dump of 64770 bytes, a PNG of some thousand.
      {"dumps", with(run, {"--dump-frames", "800", "--dump-dir", "OUT"}), too_large, true},
      {"pngs", with(run, {"--dump-frames", "800", "--png-dir", "OUT"}), too_large, true},
      {"trace.jsonl", with(run, {"--trace", "OUT"}), too_large},
      {"sound.wav", with(run, {"--wav", "OUT"}), too_large},
      {"clip.wav", {"record", kTour, "-o", "OUT", "--seconds", "3"}, too_large},
      {"clip.gif", {"record", kTour, "-o", "OUT", "--seconds", "3"}, too_large},
      {"clip.png", {"record", kTour, "-o", "OUT", "--seconds", "3"}, too_large},
      // The MP4's sound (96 kB a second) meets the limit before ffmpeg starts; with room for
      // the sound of 4 s (384 kB), ffmpeg's video meets it, which ffmpeg words as "File too
      // large" and the command in its own words.
      {"clip.mp4", {"record", kTour, "-o", "OUT", "--seconds", "1"}, too_large},
      {"video.mp4",
       {"record", kTour, "-o", "OUT", "--seconds", "4"},
       too_large,
       false,
       "--fsize=500000"},
      {"tour.show", {"build", kTour, "-o", "OUT"}, too_large},
      {"tour-intro", {"build", kTour, "-o", "OUT"}, too_large},
      {"unpacked", {"unpack", kTour, "-o", "OUT"}, too_large},
      {"starter", {"new", "OUT"}, too_large},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string out = dir / c.output;
    std::vector<std::string> command = {"prlimit", c.limit, testing::kMode13Program};
    for (const std::string& a : c.args) command.push_back(a == "OUT" ? out : a);
    const ProcessResult r = testing::run_tool(command);
    EXPECT_EQ(r.status, 1) << c.output << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.output << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.output << "\n" << r.err;
    EXPECT_NE(r.err.find(c.output), std::string::npos) << c.output << "\n" << r.err;
    // The file is named as the author knows it, never by a temporary name.
    EXPECT_EQ(r.err.find(".tmp-"), std::string::npos) << c.output << "\n" << r.err;
    // Nothing is left but the folder that a frame output was asked to make.
    const auto left = testing::list_dir(dir.path());
    if (c.frames) {
      ASSERT_EQ(left, std::vector<std::string>{c.output}) << c.output;
      EXPECT_TRUE(testing::list_dir(out).empty()) << c.output;
    } else {
      EXPECT_TRUE(left.empty()) << c.output << ": " << (left.empty() ? "" : left[0]);
    }
  }
}

// Standard output on a full disk (/dev/full): the trace or the WAV that it takes ends in one line
// that says so in the command's words.
TEST(FullDisk, StandardOutputSaysNoSpaceIsLeft) {
  for (const char* option : {"--trace", "--wav"}) {
    const std::string command =
        testing::join({testing::kMode13Program, " run ", kTour, " --headless --key-at-second 13 ",
                       option, " - >/dev/full"});
    const ProcessResult r = testing::run_tool({"sh", "-c", command});
    EXPECT_EQ(r.status, 1) << option << "\n" << r.err;
    EXPECT_EQ(r.err, "mode13 run: standard output: cannot write: no space left on the device\n")
        << option;
  }
}

}  // namespace
}  // namespace mode13
