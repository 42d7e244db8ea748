// Sb and Sw on the software PC: the display blanked and shown again while the show goes on, and
// the pause that holds every frame for its ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pc_show.hpp"

namespace mode13 {
namespace {

using testing::PcShow;

TEST(ScreenCommands, SbBlanksTheDisplayForZeroAndShowsItForAnyOtherValue) {
  struct BlankCase {
    const char* n;
    bool blanked;
  };
  const BlankCase cases[] = {
      {"0", true},    {"1", false},  {"2", false},    {"256", true},  // 8-bit: 256 is 0
      {"257", false}, {"512", true}, {"9999", false},
  };
  for (const BlankCase& c : cases) {
    PcShow s(std::string("[Sb,") + c.n + "]" + std::string(20, 'A') + "[END]");
    std::vector<bool> blanked;  // at each refresh
    std::vector<std::array<std::uint8_t, kPixelCount>> screens;
    s.p.on_refresh = [&](std::uint64_t, const pc::VgaState& screen) {
      blanked.push_back(screen.sequencer.blanked());
      screens.push_back(screen.frame_buffer);
    };
    s.run([&] {
      if (!c.blanked) s.p.screen_off();  // so that showing the display again is seen
      s.frames(1);
      blanked.clear();
      screens.clear();
      s.frames(4);
    });
    ASSERT_EQ(blanked.size(), 4u) << c.n;
    for (bool b : blanked) EXPECT_EQ(b, c.blanked) << "Sb " << c.n;
    // The show goes on either way: the text moves from refresh to refresh.
    for (std::size_t i = 1; i < screens.size(); ++i) EXPECT_NE(screens[i], screens[i - 1]) << c.n;
  }
}

// Sw in frame 1's scroller step: the tick count is read once and the wait lasts its number of
// tick changes; only then is the band composed and copied, at the next retrace.
TEST(ScreenCommands, SwHoldsTheWholeShowForItsTicks) {
  struct WaitCase {
    const char* n;
    std::uint32_t ticks;  // (min(n + 6, 65535) x 182) / 1000
  };
  const WaitCase cases[] = {
      {"0", 1}, {"4", 1}, {"5", 2}, {"100", 19}, {"1000", 183}, {"9999", 1820},
  };
  for (const WaitCase& c : cases) {
    PcShow s(std::string("[Sw,") + c.n + "]" + std::string(20, 'A') + "[END]");
    // From the tick read to the first band copy every refresh must show the screen as the wait
    // found it, after frame 1's cycling step: no text yet, and the cycling stands still.
    pc::VgaState at_read;
    bool waiting = false;
    int held = 0;
    int changed = 0;
    s.p.after_call = [&](const testing::ProbedPc::Call& call) {
      if (call.name == "read_ticks") {
        at_read = s.p.pc.vga();
        waiting = true;
      }
      if (call.name == "write_frame_buffer 25600 10880") waiting = false;  // band rows 80-113
    };
    s.p.on_refresh = [&](std::uint64_t, const pc::VgaState& screen) {
      if (!waiting) return;
      ++held;
      changed += screen.frame_buffer != at_read.frame_buffer || screen.dac != at_read.dac;
    };
    s.run([&] { s.frames(2); });

    const auto reads = s.p.named("read_ticks");
    ASSERT_EQ(reads.size(), 1u) << c.n;
    const pc::Nanos held_until = pc::tick_ns(PcShow::ticks_at(reads[0].start) + c.ticks);
    const auto copies = s.p.named("write_frame_buffer 25600 10880");
    ASSERT_EQ(copies.size(), 2u) << c.n;
    EXPECT_EQ(copies[0].start, PcShow::retrace_from(held_until)) << "Sw " << c.n;

    EXPECT_EQ(changed, 0) << "Sw " << c.n;
    // 70.086 refreshes and 18.207 ticks a second: about 3.85 refreshes a tick.
    const double refreshes_per_tick = (25175000.0 / 359200) / (1193180.0 / 65536);
    EXPECT_NEAR(held, c.ticks * refreshes_per_tick, 2) << "Sw " << c.n;
    EXPECT_NE(s.p.pc.vga().frame_buffer, at_read.frame_buffer) << "Sw " << c.n;
  }
}

}  // namespace
}  // namespace mode13
