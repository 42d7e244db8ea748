// The DOS player's pace in DOSBox: how much of its refreshes the tour's work takes on an emulated
// PC of a fixed speed, and from it the slowest such PC that keeps the pace.
//
//   dos-pace [CYCLES...]     (DOSBox cycles per millisecond; 30000 when none is given)
//
// The tour plays in the DOS test variant up to show frame 4700 (past its lightning, before its
// pause), in DOSBox's interpreting core, whose cycles come closest to instructions. The variant
// counts the reads of port 3DAh that each retrace wait makes (tools/dos-player/probe_files.hpp):
// a refresh with nothing else to do takes `idle` of them, and a wait of n polls left n / idle of
// a refresh unused.
//
// A main-loop frame waits twice: its cycling step waits after the previous frame's band copy and
// keyboard poll, and its band copy waits after the cycling, the scroller step and the
// composition. The retrace bit is set for 2 scan lines, 64 us, so the band copy meets the
// retrace after the cycling step's, and a frame takes two refreshes, unless the band copy and the
// poll take so little time that the next frame's cycling step still finds the bit set: then it
// takes one. A PC keeps two refreshes a frame as long as the work of each half fits in its
// refresh; the work scales with the CPU at worst, which gives the slowest such PC.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/content_image.hpp"
#include "machine/dos/dosbox.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/show_source.hpp"
#include "tools/dos-player/probe_files.hpp"

namespace {

using namespace mode13;

constexpr double kRefreshesPerTick = (25'175'000.0 / (800 * 449)) / (1'193'180.0 / 65536);
constexpr std::uint32_t kLastFrame = 4700;

struct Pace {
  dos::PaceStats stats{};
  double refreshes_per_frame = 0;
  double average_share = 0;  // of a frame's refreshes: the work, on average
  double busiest_share = 0;  // the same in the busiest frame
  double before_copy = 0;    // of a refresh: the cycling, scroller step and composition, at most
  double copy_and_poll = 0;  // of a refresh: the band copy and the keyboard poll, at most
};

bool measure(const std::vector<std::uint8_t>& program, int cycles, Pace& pace) {
  testing::DosBox dosbox({.cycles = cycles, .core = "normal"});
  testing::write_file(dosbox.c("SHOW.EXE"), std::string(program.begin(), program.end()));
  const auto run = dosbox.run({"SHOW.EXE " + std::to_string(kLastFrame)}, 1200);
  const std::string stats = testing::read_file(dosbox.c("STATS.BIN"));
  if (!run.finished || stats.size() != sizeof pace.stats) {
    std::fprintf(stderr, "dos-pace: DOSBox did not play the tour through:\n%s", run.log.c_str());
    return false;
  }
  std::memcpy(&pace.stats, stats.data(), sizeof pace.stats);
  const dos::PaceStats& s = pace.stats;
  const double idle = s.idle_refresh_polls;
  pace.refreshes_per_frame = s.ticks * kRefreshesPerTick / s.frames;
  const double frame_polls = std::round(pace.refreshes_per_frame) * idle;
  pace.average_share = 1 - s.total_spare_polls / (frame_polls * s.frames);
  pace.busiest_share = 1 - s.fewest_spare_polls / frame_polls;
  pace.before_copy = 1 - s.fewest_before_copy / idle;
  pace.copy_and_poll = 1 - s.fewest_before_cycling / idle;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> cycle_counts;
  for (int i = 1; i < argc; ++i) cycle_counts.push_back(std::atoi(argv[i]));
  if (cycle_counts.empty()) cycle_counts.push_back(30000);

  ShowContent content;
  tools::load_show_source(MODE13_SOURCE_DIR "/examples/tour", content);
  const std::vector<std::uint8_t> program =
      tools::player_with_image(MODE13_BIN_DIR "/intro-dos-test.exe", write_image(content));

  std::printf("%7s %6s %10s %8s %16s %12s %10s %10s\n", "cycles", "idle", "refreshes", "average",
              "busiest frame", "before copy", "copy+poll", "slowest");
  for (const int cycles : cycle_counts) {
    Pace p;
    if (!measure(program, cycles, p)) return 1;
    std::printf("%7d %6u %10.3f %7.1f%% %7.1f%% (%5u) %11.1f%% %9.1f%%", cycles,
                p.stats.idle_refresh_polls, p.refreshes_per_frame, 100 * p.average_share,
                100 * p.busiest_share, p.stats.busiest_frame, 100 * p.before_copy,
                100 * p.copy_and_poll);
    if (std::round(p.refreshes_per_frame) == 2)
      std::printf(" %10.0f", std::max(p.before_copy, p.copy_and_poll) * cycles);
    std::printf("\n");
  }
  std::printf(
      "\nidle: reads of port 3DAh in an idle refresh; refreshes: per frame; average and\n"
      "busiest frame: the work's share of a frame's refreshes; before copy, copy+poll: the\n"
      "busiest half's share of its refresh; slowest: the fewest cycles that keep two\n"
      "refreshes a frame.\n");
  return 0;
}
