#pragma once

// The band fixture's show on the software PC, with its exact timing: the show's own set-up and
// entry phases (graphics mode, the tune prepared and its tick handler installed, the picture's
// palette, the picture brought in at once, the font selected), then whatever
// frames the test runs. The probe records every call and the refreshes show what the monitor
// showed.

#include <functional>
#include <string>
#include <vector>

#include "show/run_frame.hpp"
#include "show/show_entry.hpp"
#include "support/band_fixture.hpp"
#include "support/probed_pc.hpp"

namespace mode13::testing {

struct PcShow {
  BandFixture band;
  Show& show;
  ProbedPc p;

  explicit PcShow(const std::string& script) : band(script), show(*band.show) {}

  // Start-up from the set-up on, then `program`; after it, frames() run the main loop's frames
  // one at a time.
  void run(const std::function<void()>& program) {
    p.run(show, [&] {
      run_set_up(show);
      run_entry(show);
      program();
    });
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) run_frame(show);
  }

  // The tick count at show time t.
  static std::uint32_t ticks_at(pc::Nanos t) {
    std::uint32_t k = 0;
    while (pc::tick_ns(k + 1) <= t) ++k;
    return k;
  }

  // The time from which the first retrace wait after t returns: t itself during a retrace, else
  // the start of the next retrace.
  static pc::Nanos retrace_from(pc::Nanos t) {
    std::uint64_t k = 0;
    while (pc::retrace_end_ns(k) <= t) ++k;
    return pc::retrace_start_ns(k) <= t ? t : pc::retrace_start_ns(k);
  }
};

}  // namespace mode13::testing
