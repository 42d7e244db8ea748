#pragma once

// The DOS player's pace in DOSBox: how many refreshes the tour's frames take on an emulated PC of
// a fixed speed, and how much of them its work takes. bench/dos_pace.cpp prints a table of it for
// the README, and a test measures one of its rows again.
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
// takes one; and more when the work of a half runs past its refresh. The refreshes are counted by
// the timer's ticks over the frames of the main loop that follow one another; the shares by the
// polls, which cannot tell a half that ran past its refresh from one that left it time.

#include <optional>
#include <string>

#include "tools/dos-player/probe_files.hpp"

namespace mode13::testing {

struct DosPace {
  int cycles = 0;  // DOSBox's fixed cycles per millisecond
  dos::PaceStats stats{};
  double refreshes_per_frame = 0;  // the main loop's frames, on average, pauses left out
  double average_share = 0;        // of a frame's refreshes: the work, on average
  double busiest_share = 0;        // the same in the busiest frame
  double before_copy = 0;    // of a refresh: the cycling, scroller step and composition, at most
  double copy_and_poll = 0;  // of a refresh: the band copy and the keyboard poll, at most
};

// Plays the tour in DOSBox at `cycles`; nullopt when DOSBox did not play it through, with `log`
// saying what DOSBox said.
std::optional<DosPace> measure_dos_pace(int cycles, std::string& log);

// The table's head, two lines of Markdown, and the row of one measurement; what the README's
// table of the pace holds, line for line.
std::string dos_pace_table_head();
std::string dos_pace_table_row(const DosPace& pace);

}  // namespace mode13::testing
