// The palette fades: one step up or down, the fade in from black, the fade to black while frames
// run; what the DAC holds frame by frame and how the steps meet the retraces.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/fades.hpp"
#include "machine/pc/timing.hpp"
#include "scroller/fonts.hpp"
#include "support/effects_fixture.hpp"
#include "support/probed_pc.hpp"
#include "support/recording_machine.hpp"

namespace mode13 {
namespace {

using testing::ProbedPc;
using testing::RecordingMachine;

TEST(Fades, AStepMovesEveryComponentByOneTowardItsTarget) {
  struct Case {
    bool up;
    std::uint8_t dac, target, after;
  };
  const Case cases[] = {
      {true, 0, 0, 0},    {true, 0, 63, 1},   {true, 30, 30, 30}, {true, 62, 63, 63},
      {true, 63, 63, 63}, {true, 40, 30, 41},  // unequal, so raised although it is above its target
      {false, 0, 9, 0},   {false, 1, 9, 0},   {false, 63, 9, 62},
  };
  for (const bool up : {true, false}) {
    auto show = testing::quiet_show();
    RecordingMachine m;
    show->video = &m;
    std::size_t component = 0;
    for (const Case& c : cases) {
      if (c.up != up) continue;
      m.dac[component] = c.dac;
      show->content.picture.palette[component] = c.target;
      component += 5;  // red, blue, green ... of different entries
    }
    const Palette palette = show->content.picture.palette;
    up ? fade_up_step(show->work_palette, show->content.picture.palette, *show->video)
       : fade_down_step(show->work_palette, *show->video);
    component = 0;
    for (const Case& c : cases) {
      if (c.up != up) continue;
      EXPECT_EQ(m.dac[component], c.after) << up << " " << int{c.dac} << " " << int{c.target};
      component += 5;
    }
    EXPECT_EQ(std::vector(m.dac.begin(), m.dac.end()),
              std::vector(show->work_palette.begin(), show->work_palette.end()));
    EXPECT_EQ(show->content.picture.palette, palette);
    // The whole DAC out, the retrace (twice going up), the whole DAC back.
    const std::vector<std::string> up_log = {"dac_read 0 256", "wait_retrace", "wait_retrace",
                                             "dac_write 0 256"};
    const std::vector<std::string> down_log = {"dac_read 0 256", "wait_retrace", "dac_write 0 256"};
    EXPECT_EQ(m.log, up ? up_log : down_log);
  }
}

bool all_zero(const pc::DacEntries& dac) {
  return std::all_of(dac.begin(), dac.end(), [](std::uint8_t c) { return c == 0; });
}

TEST(Fades, TheFadeInCopiesThePictureUnderABlackDacAndReachesItsPaletteAtStep63) {
  auto show = testing::quiet_show();
  testing::fill_test_picture(*show);
  testing::fill_ramp_palette(show->content.picture.palette);
  ProbedPc p;
  std::vector<bool> picture_complete;
  const Palette& palette = show->content.picture.palette;
  std::vector<pc::DacEntries> dacs;
  p.on_refresh = [&](std::uint64_t, const pc::VgaState& screen) {
    dacs.push_back(screen.dac);
    picture_complete.push_back(screen.frame_buffer == show->content.picture.pixels);
  };
  p.run(*show, [&] {
    p.set_graphics_mode();  // the BIOS's colours in the DAC, not black
    fade_in_from_black(show->effect_context());
  });
  p.idle_until(pc::retrace_start_ns(dacs.size() + 1));

  // Black while the picture goes in; the last black refresh shows it complete.
  std::size_t first_lit = 0;
  while (first_lit < dacs.size() && all_zero(dacs[first_lit])) ++first_lit;
  ASSERT_GE(first_lit, 1u);
  EXPECT_TRUE(picture_complete[first_lit - 1]);
  // Then one step per refresh: after step k every component is min(k, its target).
  ASSERT_EQ(dacs.size(), first_lit + 64);
  for (std::size_t k = 1; k <= 64; ++k) {
    pc::DacEntries expected;
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = std::min<std::uint8_t>(static_cast<std::uint8_t>(k), palette[i]);
    EXPECT_EQ(dacs[first_lit + k - 1], expected) << "step " << k;
    EXPECT_TRUE(picture_complete[first_lit + k - 1]) << "step " << k;
  }
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), dacs[first_lit + 62].begin()));
  EXPECT_EQ(dacs[first_lit + 63], dacs[first_lit + 62]);  // step 64 writes the same image
  EXPECT_EQ(show->work_palette, palette);
  // No cycling and no frame: the only frame-buffer write is the picture.
  EXPECT_EQ(p.named("write_frame_buffer 0 64000").size(), 1u);
  EXPECT_EQ(p.calls.size(), 1 + 1 + 1 + 64 * 4u);
}

// The retrace (k) that began at show time t, or 0 when no retrace began then.
std::uint64_t retrace_at(pc::Nanos t) {
  const std::uint64_t k = t / pc::retrace_start_ns(1);
  for (std::uint64_t j = k == 0 ? 0 : k - 1; j <= k + 1; ++j)
    if (pc::retrace_start_ns(j) == t) return j;
  return 0;
}

TEST(Fades, EachFadeInStepTakesOneRefreshAndItsSecondWaitReturnsAtOnce) {
  auto show = testing::quiet_show();
  testing::fill_ramp_palette(show->content.picture.palette);
  ProbedPc p;
  p.run(*show, [&] { fade_in_from_black(show->effect_context()); });
  const auto waits = p.named("wait_retrace");
  ASSERT_EQ(waits.size(), 128u);
  const std::uint64_t first = retrace_at(waits[0].end);
  ASSERT_NE(first, 0u);
  for (std::size_t step = 0; step < 64; ++step) {
    const auto& wait = waits[2 * step];
    const auto& again = waits[2 * step + 1];
    EXPECT_EQ(retrace_at(wait.end), first + step) << step;  // the next retrace, no later
    EXPECT_EQ(again.start, wait.end) << step;
    EXPECT_EQ(again.end, again.start) << step;  // the second wait returns at once
  }
}

TEST(Fades, TheFadeToBlackRuns63FramesBetweenIts64Steps) {
  auto show = testing::builtin_show();
  show->content.cycle_slots.mode.fill(kCycleOff);
  testing::set_slot(*show, 0, 30, 31, 1, 0);  // a frame's cycling step reads entry 31 first
  RecordingMachine m;
  show->video = &m;
  show->services = &m;
  m.dac.fill(63);
  select_font(show->scroller, show->content, *show->video);
  m.log.clear();
  fade_out_while_running(show->effect_context());

  // Between two fade steps (a whole-DAC read ... a whole-DAC write) exactly one frame runs.
  int steps = 0, frames_since_step = 0, frames = 0;
  bool in_step = false;
  for (const std::string& entry : m.log) {
    if (entry == "dac_read 0 256") {
      if (steps > 0) {
        EXPECT_EQ(frames_since_step, 1) << "before step " << steps + 1;
      }
      in_step = true;
      frames_since_step = 0;
      ++steps;
    } else if (entry == "dac_write 0 256") {
      in_step = false;
    } else if (entry == "dac_read 31 1") {
      EXPECT_FALSE(in_step);
      ++frames_since_step;
      ++frames;
    }
  }
  EXPECT_EQ(steps, 64);
  EXPECT_EQ(frames, 63);
  EXPECT_EQ(m.log.back(), "dac_write 0 256");  // no frame after the last step
  EXPECT_EQ(m.count("key_available"), 0u);
  EXPECT_TRUE(std::all_of(m.dac.begin(), m.dac.end(), [](std::uint8_t c) { return c == 0; }));
  EXPECT_TRUE(std::all_of(show->work_palette.begin(), show->work_palette.end(),
                          [](std::uint8_t c) { return c == 0; }));
}

TEST(Fades, TheFadeToBlackTakesOneRefreshPerStepFramesIncluded) {
  auto show = testing::builtin_show();
  ProbedPc p;
  p.run(*show, [&] {
    p.set_graphics_mode();
    p.write_frame_buffer(0, show->content.picture.pixels);  // past the retrace at power-on
    select_font(show->scroller, show->content, *show->video);
    p.calls.clear();
    fade_out_while_running(show->effect_context());
  });
  // Every wait of the effect, its frames' included, returns at the start of a retrace or inside
  // the retrace it met; the fade steps meet 64 consecutive retraces.
  const auto waits = p.named("wait_retrace");
  std::vector<std::uint64_t> retraces;
  for (const auto& w : waits) {
    const std::uint64_t k = retrace_at(w.end);
    if (k != 0) {
      retraces.push_back(k);
    } else {
      ASSERT_FALSE(retraces.empty());
      EXPECT_EQ(w.start, w.end);
      EXPECT_LT(w.end, pc::retrace_end_ns(retraces.back()));
    }
  }
  ASSERT_EQ(retraces.size(), 64u);
  for (std::size_t i = 1; i < retraces.size(); ++i) EXPECT_EQ(retraces[i], retraces[0] + i);
  EXPECT_EQ(p.named("dac_write 0 256").size(), 64u);
}

}  // namespace
}  // namespace mode13
