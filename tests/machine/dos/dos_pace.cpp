/*
 * Turns one run of the tour in DOSBox into a row of Markdown. The measurement joins the tour's
 * image to the test player, runs it from the emulated C: drive and reads back the counters in
 * STATS.BIN. Ratios of those counters become the shares, which stay fractions until the row prints
 * them as percentages.
 */
#include "machine/dos/dos_pace.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "content/content_image.hpp"
#include "machine/dos/dosbox.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/show_source.hpp"

namespace mode13::testing {

namespace {

// About 70.09 refreshes a second over 18.21 timer ticks a second, so some 3.85 refreshes a tick.
constexpr double kRefreshesPerTick = (25'175'000.0 / (800 * 449)) / (1'193'180.0 / 65536);
constexpr std::uint32_t kLastFrame = 4700;

std::vector<std::uint8_t> tour_program() {
  ShowContent content;
  tools::load_show_source(MODE13_SOURCE_DIR "/examples/tour", content);
  return tools::player_with_image(MODE13_BIN_DIR "/intro-dos-test.exe", write_image(content));
}

std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * share);
  return text;
}

}  // namespace

std::optional<DosPace> measure_dos_pace(int cycles, std::string& log) {
  const std::vector<std::uint8_t> program = tour_program();
  DosBox dosbox({.cycles = cycles, .core = "normal"});
  write_file(dosbox.c("SHOW.EXE"), std::string(program.begin(), program.end()));
  const auto run = dosbox.run({"SHOW.EXE " + std::to_string(kLastFrame)}, 1200);
  const std::string stats = read_file(dosbox.c("STATS.BIN"));
  log = run.log;
  DosPace pace;
  // The counters are copied as raw bytes, so their size must match the struct exactly. The log is
  // already set, so a failed run can still be explained.
  if (!run.finished || stats.size() != sizeof pace.stats) return std::nullopt;
  pace.cycles = cycles;
  std::memcpy(&pace.stats, stats.data(), sizeof pace.stats);
  const dos::PaceStats& s = pace.stats;
  const double idle = s.idle_refresh_polls;
  pace.refreshes_per_frame = s.chained_ticks * kRefreshesPerTick / s.chained_frames;
  // Polls are weighed against a whole number of refreshes: an average of 1.98 counts as 2, so with
  // 1000 idle polls a refresh, a frame has 2000, and 500 left over make a share of 0.75.
  const double refreshes = std::round(pace.refreshes_per_frame);
  const double frame_polls = refreshes * idle;
  pace.average_share = 1 - s.total_spare_polls / (frame_polls * s.frames);
  pace.busiest_share = 1 - s.fewest_spare_polls / frame_polls;
  pace.before_copy = 1 - s.fewest_before_copy / idle;
  pace.copy_and_poll = 1 - s.fewest_before_cycling / idle;
  return pace;
}

std::string dos_pace_table_head() {
  return "| cycles | refreshes a frame | work, on average | busiest frame | its cycling, "
         "scroller and composition | its band copy and poll |\n"
         "|---|---|---|---|---|---|\n";
}

std::string dos_pace_table_row(const DosPace& p) {
  char refreshes[16];
  std::snprintf(refreshes, sizeof refreshes, "%.2f", p.refreshes_per_frame);
  return join({"| ", std::to_string(p.cycles), " | ", refreshes, " | ", percent(p.average_share),
               " | ", percent(p.busiest_share), " (frame ", std::to_string(p.stats.busiest_frame),
               ") | ", percent(p.before_copy), " | ", percent(p.copy_and_poll), " |\n"});
}

}  // namespace mode13::testing
