// The software PC as its hosts step it: however a host divides a run into steps, the show gives
// the same refreshes, the same sound and the same trace; a stop unwinds the show's stack; keys
// pressed between steps arrive at that time; after the exit the final screen stays.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "show/show_entry.hpp"
#include "support/show_fixture.hpp"

namespace mode13::pc {
namespace {

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h) {
  for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3u;
  return h;
}

// What the monitor shows, as one number.
std::uint64_t screen_hash(const VgaState& v) {
  std::uint64_t h = 0xcbf29ce484222325u;
  const std::uint8_t head[] = {static_cast<std::uint8_t>(v.mode), v.sequencer.clocking_mode,
                               v.cursor_row, v.cursor_column};
  h = fnv1a(head, h);
  h = fnv1a(v.dac, h);
  h = fnv1a(v.frame_buffer, h);
  h = fnv1a(v.text_cells, h);
  return fnv1a(v.char_generator, h);
}

// The built-in show, a key at 3 s (it exits a moment later), followed to refresh 600 (8.6 s).
constexpr Nanos kKeyAt = 3 * kNanosPerSecond;
constexpr std::uint64_t kLastFrame = 600;

struct Played {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> frames;  // frame, screen hash
  std::vector<std::int16_t> samples;                            // up to refresh kLastFrame
  std::vector<TraceEvent> trace;
  Nanos exit = 0;
};

// Sets up `pc` for the show and starts it; the show must outlive the run.
void start_show(SoftwarePc& pc, Show& show) {
  pc.keep_trace(true);
  pc.schedule_key(kKeyAt, kSpaceKey);
  show.video = &pc;
  show.services = &pc;
  pc.start([&show] { run_show(show); });
}

void take_trace(SoftwarePc& pc, std::vector<TraceEvent>& into) {
  std::vector<TraceEvent> step;
  pc.take_trace(step);
  into.insert(into.end(), step.begin(), step.end());
}

TEST(Stepping, AnyDivisionIntoStepsGivesTheSameRefreshesSoundAndTrace) {
  // Refresh by refresh, the sound rendered and the trace taken after each.
  Played by_refresh;
  {
    auto show = testing::builtin_show();
    SoftwarePc pc;
    start_show(pc, *show);
    SpeakerSynth synth;
    for (;;) {
      const Refresh r = pc.next_refresh();
      take_trace(pc, by_refresh.trace);
      synth.render_to(pc.speaker(), r.time, by_refresh.samples);
      by_refresh.frames.emplace_back(r.frame, screen_hash(*r.screen));
      EXPECT_EQ(r.time, retrace_start_ns(r.frame));
      EXPECT_EQ(r.screen, &pc.vga());
      if (r.frame == kLastFrame) break;
    }
    by_refresh.exit = pc.program_end();
    EXPECT_EQ(pc.program(), ProgramState::exited);
  }
  // In steps of 9.87 ms whatever falls in them, the sound and the trace taken at the end.
  Played by_time;
  {
    auto show = testing::builtin_show();
    SoftwarePc pc;
    start_show(pc, *show);
    const Nanos end = retrace_start_ns(kLastFrame);
    for (Nanos t = 9'870'000;; t += 9'870'000) {
      const Nanos until = std::min(t, end);
      for (Pause pause; (pause = pc.step(until)) != Pause::time;) {
        if (pause == Pause::refresh)
          by_time.frames.emplace_back(pc.last_refresh().frame, screen_hash(pc.vga()));
        else
          by_time.exit = pc.now();
      }
      EXPECT_EQ(pc.now(), until);
      if (until == end) break;
    }
    take_trace(pc, by_time.trace);
    SpeakerSynth().render_to(pc.speaker(), retrace_start_ns(kLastFrame), by_time.samples);
  }
  // The whole run with no host, then the clock run on.
  Played whole;
  {
    auto show = testing::builtin_show();
    SoftwarePc pc;
    pc.keep_trace(true);
    pc.schedule_key(kKeyAt, kSpaceKey);
    show->video = &pc;
    show->services = &pc;
    EXPECT_EQ(pc.run([&] { run_show(*show); }).end, RunOutcome::End::exited);
    whole.exit = pc.now();
    pc.run_until(retrace_start_ns(kLastFrame));
    take_trace(pc, whole.trace);
    SpeakerSynth().render_to(pc.speaker(), retrace_start_ns(kLastFrame), whole.samples);
  }
  ASSERT_EQ(by_refresh.frames.size(), kLastFrame);
  EXPECT_EQ(by_time.frames, by_refresh.frames);
  EXPECT_GT(by_refresh.exit, kKeyAt);
  EXPECT_EQ(by_time.exit, by_refresh.exit);
  EXPECT_EQ(whole.exit, by_refresh.exit);
  EXPECT_EQ(by_time.samples, by_refresh.samples);
  EXPECT_EQ(whole.samples, by_refresh.samples);
  EXPECT_EQ(by_time.trace, by_refresh.trace);
  EXPECT_EQ(whole.trace, by_refresh.trace);
}

TEST(Stepping, AStopUnwindsTheShowsStackAndTheSamePcAndShowPlayAgain) {
  auto show = testing::builtin_show();
  const ShowContent content = show->content;
  SoftwarePc pc;
  bool unwound = false;
  struct Guard {
    bool& unwound;
    ~Guard() { unwound = true; }
  };
  pc.keep_trace(true);
  show->video = &pc;
  show->services = &pc;
  pc.start([&] {
    Guard guard{unwound};
    run_show(*show);
  });
  pc.run_until(kNanosPerSecond);
  EXPECT_EQ(pc.program(), ProgramState::running);
  EXPECT_FALSE(unwound);
  pc.stop();
  EXPECT_TRUE(unwound);
  EXPECT_EQ(pc.program(), ProgramState::stopped);
  EXPECT_EQ(pc.outcome().end, RunOutcome::End::stopped);
  EXPECT_EQ(pc.program_end(), kNanosPerSecond);
  // The show's tick handler is gone with it: the tune no longer touches the speaker.
  const std::uint64_t changes = pc.speaker().change_count();
  pc.run_until(2 * kNanosPerSecond);
  EXPECT_EQ(pc.speaker().change_count(), changes);

  // The same PC, reset, and the same show, its working state fresh, play as a new PC would.
  std::vector<TraceEvent> again, fresh;
  pc.reset();
  *show = Show{};
  show->content = content;
  start_show(pc, *show);
  while (pc.step() != Pause::program_end) {
  }
  take_trace(pc, again);
  EXPECT_EQ(pc.outcome().end, RunOutcome::End::exited);
  auto other = testing::builtin_show();
  SoftwarePc new_pc;
  start_show(new_pc, *other);
  while (new_pc.step() != Pause::program_end) {
  }
  take_trace(new_pc, fresh);
  EXPECT_EQ(again, fresh);
}

TEST(Stepping, KeysPressedBetweenStepsArriveAtThatTime) {
  SoftwarePc pc;
  pc.keep_trace(true);
  std::vector<std::pair<Nanos, Keystroke>> read;
  pc.start([&] {
    for (int i = 0; i < 2; ++i) {
      const Keystroke key = pc.read_key();
      read.emplace_back(pc.now(), key);
    }
  });
  std::vector<bool> kept;
  while (pc.program() == ProgramState::running) {
    const Refresh r = pc.next_refresh();
    if (r.frame == 10) kept.push_back(pc.press_key({0x1E, 'a'}));
    if (r.frame == 20) kept.push_back(pc.press_key({0x30, 'b'}));
    ASSERT_LT(r.frame, 30u);
  }
  EXPECT_EQ(kept, (std::vector<bool>{true, true}));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].first, retrace_start_ns(10));
  EXPECT_EQ(read[0].second.character, 'a');
  EXPECT_EQ(read[1].first, retrace_start_ns(20));
  EXPECT_EQ(read[1].second.scan, 0x30);
  EXPECT_EQ(pc.keystrokes_delivered(), 2u);

  // A key scheduled for that retrace is read at the same time.
  SoftwarePc scheduled;
  scheduled.schedule_key(retrace_start_ns(10), {0x1E, 'a'});
  Nanos at = 0;
  scheduled.run([&] {
    scheduled.read_key();
    at = scheduled.now();
  });
  EXPECT_EQ(at, retrace_start_ns(10));
}

TEST(Stepping, AfterTheExitTheStepsShowTheFinalScreen) {
  SoftwarePc pc;
  pc.keep_trace(true);
  pc.start([&] {
    pc.set_graphics_mode();
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(320, 9));  // past retrace 0's end
    pc.wait_retrace();                                            // retrace 1
    pc.write_frame_buffer(320, std::vector<std::uint8_t>(320, 4));
    pc.write_char('\r');
    pc.exit_process(3);
  });
  EXPECT_EQ(pc.step(), Pause::refresh);
  EXPECT_EQ(pc.last_refresh().frame, 1u);
  EXPECT_EQ(pc.last_refresh().program, ProgramState::running);
  EXPECT_EQ(pc.step(), Pause::program_end);
  const Nanos exit = retrace_start_ns(1) + 320 * kVideoMemoryByteNs;
  EXPECT_EQ(pc.program_end(), exit);
  EXPECT_EQ(pc.now(), exit);  // nothing ran on past the exit yet
  EXPECT_EQ(pc.take_output(), "\r");
  const std::uint64_t final_screen = screen_hash(pc.vga());
  std::vector<TraceEvent> events;
  pc.take_trace(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, TraceKind::exit);
  for (std::uint64_t frame = 2; frame <= 80; ++frame) {
    const Refresh r = pc.next_refresh();
    EXPECT_EQ(r.frame, frame);
    EXPECT_TRUE(r.exited());
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(screen_hash(*r.screen), final_screen);
  }
  EXPECT_EQ(pc.outcome().exit_code, 3);
  EXPECT_EQ(pc.take_output(), "");
  pc.take_trace(events);
  for (const TraceEvent& e : events)
    EXPECT_TRUE(e.kind == TraceKind::retrace || e.kind == TraceKind::tick);
}

TEST(Stepping, TheHostsTimeComesAfterTheEventsOfItsInstant) {
  SoftwarePc pc;
  std::vector<Nanos> ticks_seen;
  pc.start([&] {
    for (;;) {
      pc.wait_tick_change(pc.read_ticks());
      ticks_seen.push_back(pc.now());
    }
  });
  // The retrace at the time asked for is handed over first; then the step pauses there.
  EXPECT_EQ(pc.step(retrace_start_ns(3)), Pause::refresh);
  EXPECT_EQ(pc.step(retrace_start_ns(3)), Pause::refresh);
  EXPECT_EQ(pc.step(retrace_start_ns(3)), Pause::refresh);
  EXPECT_EQ(pc.last_refresh().frame, 3u);
  EXPECT_EQ(pc.step(retrace_start_ns(3)), Pause::time);
  EXPECT_EQ(pc.now(), retrace_start_ns(3));
  // A tick at the time asked for has come, and the program has not yet run on from it.
  pc.run_until(tick_ns(2));
  EXPECT_EQ(pc.tick_count(), 2u);
  EXPECT_EQ(ticks_seen, std::vector<Nanos>{tick_ns(1)});
  pc.run_until(tick_ns(2) + 1);
  EXPECT_EQ(ticks_seen, (std::vector<Nanos>{tick_ns(1), tick_ns(2)}));
}

TEST(Stepping, WhatTheProgramThrowsReachesTheHostAndThePcGoesOn) {
  SoftwarePc pc;
  pc.start([&] {
    pc.wait_retrace();
    pc.write_frame_buffer(0, std::vector<std::uint8_t>(320, 1));
    pc.wait_retrace();
    throw std::runtime_error("the program's own");
  });
  EXPECT_EQ(pc.step(), Pause::refresh);
  EXPECT_THROW(pc.step(), std::runtime_error);
  EXPECT_EQ(pc.program(), ProgramState::stopped);
  EXPECT_EQ(pc.next_refresh().frame, 2u);
  const RunOutcome again = pc.run([&] { pc.exit_process(7); });
  EXPECT_EQ(again.exit_code, 7);
}

TEST(Stepping, APcThatGoesWhileItsProgramWaitsUnwindsIt) {
  bool unwound = false;
  struct Guard {
    bool& unwound;
    ~Guard() { unwound = true; }
  };
  {
    auto pc = std::make_unique<SoftwarePc>();
    SoftwarePc& p = *pc;
    p.start([&] {
      Guard guard{unwound};
      for (;;) p.wait_tick_change(p.read_ticks());
    });
    p.next_refresh();
    EXPECT_FALSE(unwound);
  }
  EXPECT_TRUE(unwound);
}

}  // namespace
}  // namespace mode13::pc
