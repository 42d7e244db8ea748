#pragma once

// The speaker calls of a run, tick by tick, as a line of tokens that a test can compare with what
// the tune should do: one token per tick after the tick handler was installed, in tick order,
// separated by spaces. A token lists the speaker calls made at that tick's instant, in order: "-"
// for speaker_off, the divisor programmed (e.g. "2711"), "+" for speaker_on; "." when there were
// none. "2711+ . . -" is a note of divisor 2711 started at the first tick and silenced at the
// fourth.

#include <string>
#include <vector>

#include "machine/pc/software_pc.hpp"
#include "machine/pc/trace.hpp"

namespace mode13::testing {

// Keeps every trace event of a PC that keeps its trace: take() after each step, or once after a
// whole run.
struct TraceLog {
  std::vector<pc::TraceEvent> events;
  void take(pc::SoftwarePc& pc) {
    pc.take_trace(taken_);
    events.insert(events.end(), taken_.begin(), taken_.end());
  }

 private:
  std::vector<pc::TraceEvent> taken_;
};

// The tokens of the ticks between the installation and the removal of the tick handler (or the
// end of the trace). Speaker calls in that span that fall on no tick are reported by `stray`.
std::string speaker_ticks(const std::vector<pc::TraceEvent>& events, std::string* stray = nullptr);

// Writes out repeats: "x*3" stands for "x x x".
std::string expand_ticks(const std::string& pattern);

// The other way round: every run of equal tokens as "x*n", so long lines compare readably.
// compress_ticks(expand_ticks(p)) is the same for every way of writing p.
std::string compress_ticks(const std::string& line);

}  // namespace mode13::testing
