#pragma once

// The band fixture's show on the software PC, with its exact timing: start-up as the show does it
// (graphics mode, the picture and its palette, the tune prepared and its tick handler installed,
// the font selected), then whatever frames the test runs. The probe records every call and the
// refreshes show what the monitor showed.

#include <functional>
#include <string>
#include <vector>

#include "music/tune_player.hpp"
#include "scroller/fonts.hpp"
#include "show/show_entry.hpp"
#include "support/band_fixture.hpp"
#include "support/probed_pc.hpp"

namespace mode13::testing {

struct PcShow {
  BandFixture band;
  Show& show;
  ProbedPc p;

  explicit PcShow(const std::string& script) : band(script), show(*band.show) {}

  // Start-up, then `program`; after it, frames() run the main loop's frames one at a time.
  void run(const std::function<void()>& program) {
    p.run(show, [&] {
      p.set_graphics_mode();
      p.write_frame_buffer(0, show.content.picture.pixels);
      prepare_tune(show.tune, show.content.song);
      show.saved_tick_handler = p.install_tick_handler({&tick, &show});
      set_picture_palette(show);
      select_font(show.scroller, show.content, *show.video);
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

 private:
  static void tick(void* show) {
    Show& s = *static_cast<Show*>(show);
    on_tick(s.tune, s.content, *s.services);
  }
};

}  // namespace mode13::testing
