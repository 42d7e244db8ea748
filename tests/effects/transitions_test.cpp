// The picture effects: the order in which each wipe copies, what the viewer sees after every
// step, the blanked whole copy, and the selectors that name no effect.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/picture_effects.hpp"
#include "machine/pc/timing.hpp"
#include "scroller/fonts.hpp"
#include "support/effects_fixture.hpp"
#include "support/probed_pc.hpp"
#include "support/recording_machine.hpp"

namespace mode13 {
namespace {

using testing::ProbedPc;
using testing::RecordingMachine;

// A wipe as the table of picture effects describes it: the rows or columns that step k copies.
struct WipeCase {
  std::int16_t effect;
  bool rows;
  int steps;
  std::function<std::vector<int>(int k)> lines;
  bool right_to_left = false;  // rows copied from x = 319 down to x = 0
};

const std::vector<WipeCase>& wipe_cases() {
  static const std::vector<WipeCase> cases = {
      {1, true, 200, [](int k) { return std::vector{199 - k}; }, true},
      {2, true, 200, [](int k) { return std::vector{k}; }},
      {3, false, 320, [](int k) { return std::vector{319 - k}; }},
      {4, false, 320, [](int k) { return std::vector{k}; }},
      {5, true, 100,
       [](int k) {
         return std::vector{k, 199 - k};
       }},
      {6, true, 100,
       [](int k) {
         return std::vector{99 - k, 100 + k};
       }},
      {7, false, 160,
       [](int k) {
         return std::vector{k, 319 - k};
       }},
      {8, false, 160,
       [](int k) {
         return std::vector{159 - k, 160 + k};
       }},
  };
  return cases;
}

// The frame-buffer writes of step k, logged as RecordingMachine logs them.
std::vector<std::string> step_writes(const WipeCase& c, int k) {
  std::vector<std::string> out;
  const auto write = [&](int offset, int size) {
    out.push_back("write_frame_buffer " + std::to_string(offset) + " " + std::to_string(size));
  };
  const std::vector<int> lines = c.lines(k);
  if (c.rows) {
    for (const int y : lines) {
      if (!c.right_to_left) {
        write(y * 320, 320);
      } else {
        for (int x = 319; x >= 0; --x) write(y * 320 + x, 1);
      }
    }
  } else {
    for (int y = 0; y < 200; ++y)
      for (const int x : lines) write(y * 320 + x, 1);
  }
  return out;
}

// A show with the test picture and one slot that swaps DAC entries 0 and 1 at every step.
std::unique_ptr<Show> wipe_show() {
  auto show = testing::quiet_show();
  testing::fill_test_picture(*show);
  testing::set_slot(*show, 0, 0, 1, 1, 0);
  return show;
}

TEST(Transitions, EachWipeCopiesInItsOrderAndStepsTheCyclingOncePerStep) {
  for (const WipeCase& c : wipe_cases()) {
    SCOPED_TRACE(::testing::Message() << "effect " << c.effect);
    auto show = wipe_show();
    RecordingMachine m;
    show->video = &m;
    run_picture_effect(show->effect_context(), c.effect);

    std::vector<std::string> expected;
    for (int k = 0; k < c.steps; ++k) {
      const auto writes = step_writes(c, k);
      expected.insert(expected.end(), writes.begin(), writes.end());
      // The cycling step: its retrace, the rotation of entries 0-1; then the second retrace.
      for (const char* call : {"wait_retrace", "dac_read 1 1", "dac_read 0 1", "dac_write 1 1",
                               "dac_write 0 1", "wait_retrace"})
        expected.push_back(call);
    }
    ASSERT_EQ(m.log.size(), expected.size());
    const auto mismatch = std::mismatch(m.log.begin(), m.log.end(), expected.begin());
    EXPECT_EQ(mismatch.first, m.log.end()) << "call " << (mismatch.first - m.log.begin()) << ": "
                                           << *mismatch.first << " instead of " << *mismatch.second;
    EXPECT_EQ(m.frame_buffer, show->content.picture.pixels);
  }
}

TEST(Transitions, AfterEachRefreshOfAWipeTheViewerSeesOneMoreStepAndTheCyclingMoved) {
  for (const WipeCase& c : wipe_cases()) {
    SCOPED_TRACE(::testing::Message() << "effect " << c.effect);
    auto show = wipe_show();
    const auto& pixels = show->content.picture.pixels;
    ProbedPc p;
    std::array<std::uint8_t, kPixelCount> expected{};
    std::uint64_t refreshes = 0;
    std::array<std::uint8_t, 3> colour0{}, colour1{};
    p.on_refresh = [&](std::uint64_t frame, const pc::VgaState& screen) {
      if (frame > static_cast<std::uint64_t>(c.steps)) return;
      ++refreshes;
      const int k = static_cast<int>(frame) - 1;  // the step finished just before this refresh
      for (const int line : c.lines(k)) {
        for (int i = 0; i < (c.rows ? 320 : 200); ++i) {
          const int at = c.rows ? line * 320 + i : i * 320 + line;
          expected[at] = pixels[at];
        }
      }
      EXPECT_EQ(screen.frame_buffer, expected) << "refresh " << frame;
      // Entries 0 and 1 swap at every step's retrace, which this refresh begins: it shows the
      // swaps of the steps before step k, so after an odd number of them 0 shows 1's colour.
      const bool odd = k % 2 == 1;
      EXPECT_TRUE(std::equal(colour0.begin(), colour0.end(), screen.dac.begin() + (odd ? 3 : 0)))
          << "refresh " << frame;
      EXPECT_TRUE(std::equal(colour1.begin(), colour1.end(), screen.dac.begin() + (odd ? 0 : 3)))
          << "refresh " << frame;
    };
    pc::Nanos end = 0;
    p.run(*show, [&] {
      p.set_graphics_mode();  // at show time 0, inside the retrace of power-on
      std::copy_n(p.pc.vga().dac.begin(), 3, colour0.begin());
      std::copy_n(p.pc.vga().dac.begin() + 3, 3, colour1.begin());
      run_picture_effect(show->effect_context(), c.effect);
      end = p.pc.now();
    });
    // Each step takes one refresh: the effect ends inside the retrace of its last cycling step.
    EXPECT_EQ(refreshes, static_cast<std::uint64_t>(c.steps));
    EXPECT_GE(end, pc::retrace_start_ns(c.steps));
    EXPECT_LT(end, pc::retrace_end_ns(c.steps));
  }
}

TEST(Transitions, TheWholeCopyBlanksTheDisplayAndWaitsForNoRetrace) {
  auto show = testing::quiet_show();
  testing::fill_test_picture(*show);
  ProbedPc p;
  std::vector<bool> blanked;
  std::vector<bool> complete;
  p.on_refresh = [&](std::uint64_t, const pc::VgaState& screen) {
    blanked.push_back(screen.sequencer.blanked());
    complete.push_back(screen.frame_buffer == show->content.picture.pixels);
  };
  p.run(*show, [&] {
    p.set_graphics_mode();
    run_picture_effect(show->effect_context(), kWholeBlankedEffect);
  });
  p.idle_until(pc::retrace_start_ns(3));
  std::vector<std::string> calls;
  for (const auto& call : p.calls) calls.push_back(call.name);
  EXPECT_EQ(calls, (std::vector<std::string>{"set_graphics_mode", "screen_off",
                                             "write_frame_buffer 0 64000", "screen_on"}));
  EXPECT_EQ(p.calls[3].start, 25'600'000u);  // the copy's bus time and nothing more
  // Refresh 1 falls inside the copy and is blank; the next ones show the whole picture.
  EXPECT_EQ(blanked, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(complete, (std::vector<bool>{false, true, true}));
}

TEST(Transitions, EveryClosingEffectButTheFadeToBlackLeavesTheScreenAtColourZero) {
  for (std::int16_t n = 0; n <= 9; ++n) {
    auto show = wipe_show();
    RecordingMachine m;
    show->video = &m;
    std::copy(show->content.picture.pixels.begin(), show->content.picture.pixels.end(),
              m.frame_buffer.begin());
    clear_picture(show->content.picture, n);
    run_picture_effect(show->effect_context(), n);
    EXPECT_TRUE(std::all_of(m.frame_buffer.begin(), m.frame_buffer.end(), [](std::uint8_t p) {
      return p == 0;
    })) << n;
  }
}

// The calls that effect `n` makes, run as the entry effect or as the closing effect.
// The built-in show is used, with its font selected, since closing effect 10 runs its frames.
std::vector<std::string> calls_of(std::int16_t n, bool entry) {
  auto show = testing::builtin_show();
  RecordingMachine m;
  show->video = &m;
  show->services = &m;
  select_font(show->scroller, show->content, *show->video);
  m.log.clear();
  entry ? run_entry_effect(show->effect_context(), n)
        : run_picture_effect(show->effect_context(), n);
  return m.log;
}

TEST(Transitions, SelectorsThatNameNoEffectBringTheWholePictureAtOnce) {
  const std::vector<std::string> whole = {"screen_off", "write_frame_buffer 0 64000", "screen_on"};
  ASSERT_EQ(calls_of(0, false), whole);
  struct Case {
    std::int16_t n;
    bool entry;
  };
  // Outside 0-10 for either use; 10 as the entry effect, whose frames would run before the
  // scroller has a font.
  const Case cases[] = {{-1, false}, {-128, false}, {11, false}, {127, false},
                        {10, true},  {-1, true},    {11, true},  {-128, true}};
  for (const Case& c : cases) EXPECT_EQ(calls_of(c.n, c.entry), whole) << c.n << " " << c.entry;
  // Entry effects 0-9 are the table's own.
  for (std::int16_t n = 0; n <= 9; ++n) EXPECT_EQ(calls_of(n, true), calls_of(n, false)) << n;
  // As the closing effect, 10 is the fade to black: 64 whole-DAC writes, no copy.
  const auto fade = calls_of(10, false);
  EXPECT_EQ(std::count(fade.begin(), fade.end(), "dac_write 0 256"), 64);
  EXPECT_EQ(std::count(fade.begin(), fade.end(), "screen_off"), 0);
}

}  // namespace
}  // namespace mode13
