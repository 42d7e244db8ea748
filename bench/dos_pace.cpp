// The DOS player's pace in DOSBox at fixed cycle counts (tests/machine/dos/dos_pace.hpp tells how
// it is measured), as the table that the README's "Running on DOS" quotes:
//
//   dos-pace [CYCLES...]     (DOSBox cycles per millisecond; 30000 when none is given)
//
// The README's table is this program's output for the counts it lists; a test measures one of
// its rows again and compares them, so that a change to the player's pace shows there.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/dos/dos_pace.hpp"

int main(int argc, char** argv) {
  std::vector<int> cycle_counts;
  for (int i = 1; i < argc; ++i) cycle_counts.push_back(std::atoi(argv[i]));
  if (cycle_counts.empty()) cycle_counts.push_back(30000);

  std::fputs(mode13::testing::dos_pace_table_head().c_str(), stdout);
  for (const int cycles : cycle_counts) {
    std::string log;
    const auto pace = mode13::testing::measure_dos_pace(cycles, log);
    if (!pace) {
      std::fprintf(stderr, "dos-pace: DOSBox did not play the tour through at %d cycles:\n%s",
                   cycles, log.c_str());
      return 1;
    }
    std::fputs(mode13::testing::dos_pace_table_row(*pace).c_str(), stdout);
    std::fflush(stdout);
  }
  std::printf(
      "\nrefreshes a frame: the main loop's, on average, the script's pauses and delays left\n"
      "out; work: its share of a frame's refreshes (their count rounded); busiest frame: the same\n"
      "in the frame with the least time to spare; its two halves: the busiest of each, as a\n"
      "share of its refresh.\n");
  return 0;
}
