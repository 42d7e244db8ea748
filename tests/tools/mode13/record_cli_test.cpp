// mode13 record as its user meets it: the line that names what it wrote, and Ctrl+C in a real
// terminal (tmux), which stops it at once, says so on its progress bar and leaves nothing behind.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/pc/timing.hpp"
#include "support/gif_file.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/tmux.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

// The frames an MP4 holds, as ffprobe counts them.
std::string mp4_frames(const std::string& path) {
  const ProcessResult probe =
      testing::run_tool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                         "stream=nb_frames", "-of", "default=noprint_wrappers=1:nokey=1", path});
  return probe.out.substr(0, probe.out.find('\n'));
}

TEST(RecordCli, EndsWithOneLineNamingWhatItWrote) {
  TempDir dir;
  const std::string frames_in_2s = std::to_string(pc::last_retrace_by(2 * pc::kNanosPerSecond));
  char at_frame_100[16];
  std::snprintf(at_frame_100, sizeof at_frame_100, "%.1f",
                static_cast<double>(pc::retrace_start_ns(100)) / pc::kNanosPerSecond);
  struct Case {
    std::string name;
    std::vector<std::string> more;
    std::string says;  // after "wrote NAME: "; "GIF" and "MP4" stand for the file's frame count
  };
  const Case cases[] = {
      {"s.mp4", {}, "MP4 frames, 2.0 s"},
      {"s.gif", {}, "GIF frames, 2.0 s"},
      {"s.wav", {}, "2.0 s of sound"},
      {"s.png", {"--frame", "100"}, "frame 100, at " + std::string(at_frame_100) + " s"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"record", "builtin", "-o", dir / c.name, "--seconds", "2"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const ProcessResult r = testing::mode13(args);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    std::string says = c.says;
    if (says.rfind("MP4", 0) == 0) {
      // Every refresh of the two seconds is a frame of the video.
      EXPECT_EQ(mp4_frames(dir / c.name), frames_in_2s);
      says.replace(0, 3, mp4_frames(dir / c.name));
    } else if (says.rfind("GIF", 0) == 0) {
      says.replace(0, 3, std::to_string(testing::decode_gif(dir / c.name).images.size()));
    }
    EXPECT_EQ(r.err, "mode13 record: wrote " + dir / c.name + ": " + says + "\n") << c.name;
  }
}

// Ctrl+C in the terminal goes to the whole foreground process group: the recording and the ffmpeg
// it feeds. The recording stops, its bar stays where it was and says "interrupted", and no file
// is left: not the output, not ffmpeg's, not the sound beside it.
TEST(RecordCli, CtrlCInATerminalStopsTheRecordingAndLeavesNothing) {
  for (const char* name : {"long.mp4", "long.gif"}) {
    TempDir out, dir;
    const std::string command = testing::join(
        {"cd ", out.path(), " && TMPDIR=", out.path(), " ", testing::kMode13Program,
         " record builtin -o ", name, " --seconds 120; echo $? >", dir / "status", "; sleep 30"});
    testing::Tmux tmux(command);
    // The bar shows once the recording writes frames.
    ASSERT_TRUE(
        testing::wait_for([&] { return tmux.screen().find(" frames  ") != std::string::npos; },
                          std::chrono::seconds(60)))
        << name << "\n"
        << tmux.screen();
    tmux.keys("C-c");
    // A hang guard only: it stops within a fraction of a second.
    ASSERT_TRUE(testing::wait_for([&] { return !testing::read_file(dir / "status").empty(); },
                                  std::chrono::seconds(5)))
        << name << "\n"
        << tmux.screen();
    EXPECT_EQ(testing::read_file(dir / "status"), "130\n") << tmux.screen();
    const std::string screen = tmux.screen();
    const auto bar = screen.find("] ");
    ASSERT_NE(bar, std::string::npos) << screen;
    const std::string bar_line = screen.substr(0, screen.find('\n', bar));
    EXPECT_NE(bar_line.find(" frames  interrupted"), std::string::npos) << screen;
    // The bar did not jump to its end: fewer frames done than to do.
    const auto slash = bar_line.find('/', bar);
    ASSERT_NE(slash, std::string::npos) << screen;
    const auto done = std::stoull(bar_line.substr(bar + 2, slash - bar - 2));
    const auto total = std::stoull(bar_line.substr(slash + 1));
    EXPECT_LT(done, total) << screen;
    EXPECT_NE(screen.find("mode13 record: interrupted; " + std::string(name) + " was not written"),
              std::string::npos)
        << screen;
    EXPECT_TRUE(testing::list_dir(out.path()).empty()) << name;
  }
}

}  // namespace
}  // namespace mode13
