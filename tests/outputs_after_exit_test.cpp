// Every output a run writes, with frames listed after the show's exit: the run puts the sound and
// the trace in place when the show ends and then hands over the refreshes of the final screen, so
// each output must be finished with by then. Each combination is played once under valgrind,
// which sees any use of a file closed before (glibc's own accesses to a freed FILE, which the
// address sanitizer does not see); the sanitizer build plays them without it. Then every output
// is read back whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/wav_file.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

#ifdef MODE13_SANITIZE
constexpr bool kUnderValgrind = false;  // the two do not run together
#else
constexpr bool kUnderValgrind = true;
#endif
constexpr int kValgrindFound = 99;

// The tour, ended by a key at 70 s; it exits at about 72 s, near frame 5100. Frames up to 5995 are
// listed, so that several come after the exit.
const std::vector<std::string> kPlay = {"--headless", "--key-at-second", "70"};
const char* const kFrames = "1,2000,4000,5000,5300,5600,5995";
const std::vector<int> kFramesAfterExit = {5300, 5600, 5995};

enum Output { dumps = 1, pngs = 2, trace = 4, wav = 8, wav_to_stdout = 16, trace_to_stdout = 32 };

struct Combination {
  const char* name;
  int outputs;
};

std::ostream& operator<<(std::ostream& os, const Combination& c) {
  return os << c.name;
}

ProcessResult play(const std::vector<std::string>& args) {
  if (!kUnderValgrind) return testing::mode13(args);
  std::vector<std::string> command = {"valgrind", "--quiet", "--error-exitcode=99",
                                      "--leak-check=no", testing::kMode13Program};
  command.insert(command.end(), args.begin(), args.end());
  return testing::run_tool(command);
}

class RunOutputsAfterTheExit : public ::testing::TestWithParam<Combination> {};

TEST_P(RunOutputsAfterTheExit, AreCompleteAndTouchNothingClosed) {
  const int o = GetParam().outputs;
  TempDir dir;
  std::vector<std::string> args = {"run", kTour};
  args.insert(args.end(), kPlay.begin(), kPlay.end());
  if (o & (dumps | pngs)) args.insert(args.end(), {"--dump-frames", kFrames});
  if (o & dumps) args.insert(args.end(), {"--dump-dir", dir / "dumps"});
  if (o & pngs) args.insert(args.end(), {"--png-dir", dir / "pngs"});
  if (o & trace) args.insert(args.end(), {"--trace", dir / "trace.jsonl"});
  if (o & wav) args.insert(args.end(), {"--wav", dir / "sound.wav"});
  if (o & wav_to_stdout) args.insert(args.end(), {"--wav", "-"});
  if (o & trace_to_stdout) args.insert(args.end(), {"--trace", "-"});
  const ProcessResult r = play(args);
  ASSERT_NE(r.status, kValgrindFound) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  if (o & (trace | trace_to_stdout)) {
    const std::string path = dir / "trace.jsonl";
    if (o & trace_to_stdout) testing::write_file(path, r.out);
    // The show's events to its exit, then only the clock's: the refreshes of the final screen
    // and the timer's ticks.
    const auto lines = testing::read_trace(path);
    const std::size_t exit = testing::index_of(lines, "exit");
    ASSERT_LT(exit, lines.size());
    for (std::size_t i = exit + 1; i < lines.size(); ++i)
      EXPECT_TRUE(lines[i].ev == "retrace" || lines[i].ev == "tick") << lines[i].line;
    if (o & (dumps | pngs)) {
      EXPECT_EQ(lines.back().field("frame"), 5995u);
    }
  }
  if (o & (wav | wav_to_stdout)) {
    const std::string bytes = o & wav ? testing::read_file(dir / "sound.wav") : r.out;
    const testing::WavSound sound = testing::parse_wav(bytes);
    // The sound runs to the exit, about 72 s, and not into the frames after it.
    EXPECT_GT(sound.samples.size(), 70u * 48000);
    EXPECT_LT(sound.samples.size(), 75u * 48000);
  }
  if (!(o & (wav_to_stdout | trace_to_stdout))) {
    EXPECT_EQ(r.out, "\r");
  }
  for (const auto& [flag, folder, extension] :
       {std::tuple{dumps, "dumps", ".bin"}, std::tuple{pngs, "pngs", ".png"}}) {
    if (!(o & flag)) continue;
    EXPECT_EQ(testing::list_dir(dir / folder).size(), 7u);
    for (const int frame : kFramesAfterExit) {
      const std::string name = dir / folder + "/frame-00" + std::to_string(frame) + extension;
      ASSERT_TRUE(fs::exists(name)) << name;
      if (flag == dumps) {
        testing::Dump dump{testing::read_file(name)};
        EXPECT_EQ(dump.mode(), 3);  // the final text screen
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, RunOutputsAfterTheExit,
    ::testing::Values(Combination{"dumps", dumps}, Combination{"pngs", pngs},
                      Combination{"trace", trace}, Combination{"wav", wav},
                      Combination{"dumps_wav", dumps | wav},
                      Combination{"pngs_trace_wav", pngs | trace | wav},
                      Combination{"all_files", dumps | pngs | trace | wav},
                      Combination{"dumps_wav_to_stdout", dumps | wav_to_stdout},
                      Combination{"pngs_wav_trace_to_stdout", pngs | wav | trace_to_stdout}),
    [](const auto& info) { return std::string(info.param.name); });

// mode13 record plays on after the exit until the final screen has stood for 2 s: the built-in
// show, ended by a key at 2 s, exits at once.
class RecordingsAfterTheExit : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordingsAfterTheExit, AreCompleteAndTouchNothingClosed) {
  TempDir dir;
  const std::string out = dir / (std::string("show.") + GetParam());
  const ProcessResult r = play({"record", "builtin", "-o", out, "--key-at-second", "2"});
  ASSERT_NE(r.status, kValgrindFound) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{fs::path(out).filename()});
  if (std::string(GetParam()) == "wav") {
    // To the exit and 2 s of the final screen.
    const testing::WavSound sound = testing::parse_wav(testing::read_file(out));
    EXPECT_GT(sound.samples.size(), 4u * 48000);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordingsAfterTheExit, ::testing::Values("wav", "gif", "png"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mode13
