// The real-time driver with parts made in the test: a wall clock that follows show time exactly,
// views and an audio sink that keep what they get, inputs that act at chosen show times. What a
// host built on it (the window, the terminal, a browser) can count on.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "host/realtime/driver.hpp"
#include "host/realtime/paced_run.hpp"
#include "host/realtime/pacer.hpp"
#include "host/session/session.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "show/show_entry.hpp"
#include "support/show_fixture.hpp"

namespace mode13::host {
namespace {

using pc::kNanosPerSecond;

// A wall clock that never really waits: sleeping moves it on; stall() holds it up.
class FakeClock final : public SleepingClock {
 public:
  pc::Nanos now() override { return now_; }
  void sleep_until(pc::Nanos t) override {
    now_ = std::max(now_, t);
    ++sleeps;
  }
  void stall(pc::Nanos d) { now_ += d; }
  int sleeps = 0;

 private:
  pc::Nanos now_ = 5 * kNanosPerSecond;  // any origin
};

struct FakeView final : View {
  const Show* show = nullptr;  // if given, its first picture byte at each run's start
  std::vector<std::uint8_t> first_pixels;
  int runs = 0;
  std::vector<std::uint64_t> frames;  // of the last run
  std::vector<RunEnd> ends;
  std::vector<pc::VideoMode> end_modes;
  std::uint64_t lose_at = 0;  // this frame finds the view gone

  void begin_run() override {
    ++runs;
    frames.clear();
    if (show) first_pixels.push_back(show->content.picture.pixels[0]);
  }
  bool refresh(std::uint64_t frame, const pc::VgaState&) override {
    frames.push_back(frame);
    return frame != lose_at;
  }
  void end_run(const RunEnd& end) override {
    ends.push_back(end);
    end_modes.push_back(end.screen.mode);
  }
};

struct FakeSink final : AudioSink {
  std::vector<std::int16_t> samples;
  void queue(std::span<const std::int16_t> s) override {
    samples.insert(samples.end(), s.begin(), s.end());
  }
};

// Does `act` at the first poll at or after show time `at`.
struct TimedInput final : Input {
  TimedInput(pc::Nanos at, std::function<void(DriverControl&)> act) : at(at), act(std::move(act)) {}
  pc::Nanos at;
  std::function<void(DriverControl&)> act;
  bool done = false;
  void poll(DriverControl& control) override {
    if (done || control.now() < at) return;
    done = true;
    act(control);
  }
};

TimedInput press_space_at(pc::Nanos t) {
  return {t, [](DriverControl& c) { c.press_key({0x39, ' '}); }};
}

SessionOptions key_at(pc::Nanos t, ShowOutput output = ShowOutput::immediate) {
  SessionOptions o;
  o.key_times = {t};
  o.show_output = output;
  return o;
}

// As a host that sleeps between refreshes plays it, on the fake clock.
int play(RealtimeDriver& driver, Show& show, FakeClock& clock) {
  return run_paced(driver, show, clock);
}

TEST(RealtimeDriver, KeepsTheFinalScreenUntilAKeyAndGivesTheSoundOfAHeadlessRun) {
  FakeClock clock;
  FakeView view;
  FakeSink sink;
  TimedInput dismiss = press_space_at(20 * kNanosPerSecond);
  RealtimeDriver driver({.clock = clock,
                         .views = {&view},
                         .audio = &sink,
                         .inputs = {&dismiss},
                         .keep_final_screen = true},
                        key_at(2 * kNanosPerSecond, ShowOutput::after_run));
  auto show = testing::builtin_show();
  ::testing::internal::CaptureStdout();
  const int status = play(driver, *show, clock);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\r");  // held until the end
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(dismiss.done);
  ASSERT_EQ(view.ends.size(), 1u);
  EXPECT_TRUE(view.ends[0].exited);
  EXPECT_EQ(view.end_modes[0], pc::VideoMode::text);
  const pc::Nanos end = view.ends[0].time;
  EXPECT_GE(end, 20 * kNanosPerSecond);  // the final screen stood until the key
  EXPECT_LT(end, 20 * kNanosPerSecond + kNanosPerSecond / 10);
  // Every refresh in order, none twice, none left out.
  ASSERT_FALSE(view.frames.empty());
  for (std::size_t i = 0; i < view.frames.size(); ++i) ASSERT_EQ(view.frames[i], i + 1);
  EXPECT_LE(pc::retrace_start_ns(view.frames.back()), end);
  EXPECT_GT(pc::retrace_start_ns(view.frames.back() + 1), end - kNanosPerSecond / 50);
  // The clock was slept on, never rebased.
  EXPECT_GT(clock.sleeps, 1000);

  // The same show headless, its sound rendered in one go up to the end.
  auto again = testing::builtin_show();
  pc::SoftwarePc pc;
  pc.schedule_key(2 * kNanosPerSecond, pc::kSpaceKey);
  again->video = &pc;
  again->services = &pc;
  ASSERT_EQ(pc.run([&] { run_show(*again); }).end, pc::RunOutcome::End::exited);
  pc.run_until(end);
  pc::SpeakerSynth synth;
  std::vector<std::int16_t> reference;
  synth.render_to(pc.speaker(), end, reference);
  // The sink got the same samples up to the driver's last wait, at most a refresh before the end.
  ASSERT_LE(sink.samples.size(), reference.size());
  EXPECT_GT(sink.samples.size(), reference.size() - AudioSink::kSampleRate / 50);
  EXPECT_TRUE(std::equal(sink.samples.begin(), sink.samples.end(), reference.begin()));
}

TEST(RealtimeDriver, TheFirstStopGivesTheStatusAndEndsTheRunAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<pc::Nanos, int>> stops;  // show time, status
    std::uint64_t lose_at;                         // the view goes at this frame (0: never)
    int status;
  };
  const Case cases[] = {
      {"one stop", {{kNanosPerSecond, 130}}, 0, 130},
      {"the first of two", {{kNanosPerSecond, 143}, {kNanosPerSecond, 0}}, 0, 143},
      {"closed as the view goes", {{3 * kNanosPerSecond, 0}}, 100, kViewLostStatus},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    FakeView view;
    view.lose_at = c.lose_at;
    std::vector<TimedInput> inputs;
    for (auto [at, status] : c.stops)
      inputs.emplace_back(at, [status = status](DriverControl& d) { d.stop(status); });
    std::vector<Input*> polled;
    for (TimedInput& i : inputs) polled.push_back(&i);
    RealtimeDriver driver(
        {.clock = clock, .views = {&view}, .inputs = polled, .keep_final_screen = true}, {});
    auto show = testing::builtin_show();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(play(driver, *show, clock), c.status) << c.name;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.name;  // the show never exited
    ASSERT_EQ(view.ends.size(), 1u) << c.name;
    EXPECT_FALSE(view.ends[0].exited) << c.name;
    const pc::Nanos stopped_by = c.lose_at ? pc::retrace_start_ns(c.lose_at) : c.stops[0].first;
    EXPECT_GE(view.ends[0].time, stopped_by) << c.name;
    EXPECT_LT(view.ends[0].time, stopped_by + kNanosPerSecond / 50) << c.name;
  }
}

TEST(RealtimeDriver, NewContentRestartsTheShowFromItsStart) {
  struct OnceWatch final : ContentWatch {
    pc::Nanos* now;
    bool given = false;
    bool poll(ShowContent& content) override {
      if (given || *now < kNanosPerSecond) return false;
      given = true;
      read_image(builtin_image(), content);
      content.picture.pixels[0] = 0xAB;
      return true;
    }
  };
  FakeClock clock;
  FakeView view;
  pc::Nanos now = 0;
  struct Watcher final : Input {
    pc::Nanos* now;
    void poll(DriverControl& c) override { *now = c.now(); }
  } watcher;
  watcher.now = &now;
  OnceWatch watch;
  watch.now = &now;
  auto show = testing::builtin_show();
  RealtimeDriver driver({.clock = clock,
                         .views = {&view},
                         .inputs = {&watcher},
                         .watch = &watch,
                         .keep_final_screen = false},
                        key_at(2 * kNanosPerSecond));
  const std::uint8_t builtin_pixel = show->content.picture.pixels[0];
  ASSERT_NE(builtin_pixel, 0xAB);
  view.show = show.get();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(play(driver, *show, clock), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(view.runs, 2);
  ASSERT_EQ(view.ends.size(), 2u);
  EXPECT_FALSE(view.ends[0].exited);  // stopped for the restart, just after 1 s
  EXPECT_LT(view.ends[0].time, kNanosPerSecond + kNanosPerSecond / 50);
  EXPECT_TRUE(view.ends[1].exited);  // the new content from its start, with the scheduled key
  EXPECT_EQ(view.frames.front(), 1u);
  EXPECT_EQ(view.first_pixels, (std::vector<std::uint8_t>{builtin_pixel, 0xAB}));
}

// A host that started the show before its view and sound were open: the first run counts from
// then, so its first refreshes come as soon as they are due; a restart counts from its own start.
TEST(RealtimeDriver, TheFirstRunMayCountShowTimeFromBeforeTheHostOpened) {
  struct WallView final : View {
    WallClock* clock;
    std::vector<std::pair<std::uint64_t, pc::Nanos>> seen;  // frame, wall clock
    bool refresh(std::uint64_t frame, const pc::VgaState&) override {
      seen.emplace_back(frame, clock->now());
      return true;
    }
  };
  struct OnceWatch final : ContentWatch {
    RealtimeDriver* driver = nullptr;
    bool given = false;
    bool poll(ShowContent& content) override {
      if (given || driver->now() < kNanosPerSecond / 2) return false;
      given = true;
      read_image(builtin_image(), content);
      return true;
    }
  };
  FakeClock clock;
  const pc::Nanos opened = clock.now();
  const pc::Nanos started = opened - 50'000'000;  // 50 ms before
  WallView view;
  view.clock = &clock;
  OnceWatch watch;
  SessionOptions stop;
  stop.stop_after = kNanosPerSecond;
  auto show = testing::builtin_show();
  RealtimeDriver driver({.clock = clock,
                         .views = {&view},
                         .inputs = {},
                         .watch = &watch,
                         .first_show_time_zero = started},
                        stop);
  watch.driver = &driver;
  ::testing::internal::CaptureStderr();  // the stop at the time limit is said
  play(driver, *show, clock);
  ::testing::internal::GetCapturedStderr();
  ASSERT_GT(view.seen.size(), 40u);
  // Frames 1-3 were due before the host opened: at once. Then each when it is due.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(view.seen[i].second, opened) << i;
  for (std::size_t i = 3; i < 10; ++i)
    EXPECT_EQ(view.seen[i].second, started + pc::retrace_start_ns(view.seen[i].first)) << i;
  // The restart, frame 1 again, counts from its own start.
  const auto restart = std::find_if(view.seen.begin() + 1, view.seen.end(),
                                    [](const auto& s) { return s.first == 1; });
  ASSERT_NE(restart, view.seen.end());
  EXPECT_EQ((restart + 1)->second - restart->second,
            pc::retrace_start_ns(2) - pc::retrace_start_ns(1));
  EXPECT_GT(restart->second, started + kNanosPerSecond / 2);
}

// A seek plays the show again from its start, headless to the time asked for, in slices that
// leave the host's event loop free, then paced from there with the sound it would have had.
TEST(RealtimeDriver, SeekRunsHeadlessToTheTimeThenPlaysOnWithItsSound) {
  // A clock that moves on 2 ms at every look, as a busy CPU's does: a seek takes many slices.
  struct BusyClock final : WallClock {
    pc::Nanos t = 7 * kNanosPerSecond;
    pc::Nanos now() override { return t += 2'000'000; }
  };
  BusyClock clock;
  FakeView view;
  FakeSink sink;
  SessionOptions options;
  options.stop_after = 12 * kNanosPerSecond;
  RealtimeDriver driver({.clock = clock, .views = {&view}, .audio = &sink, .inputs = {}}, options);
  auto show = testing::builtin_show();
  driver.start(*show);
  while (driver.now() < kNanosPerSecond) ASSERT_TRUE(driver.advance());
  const pc::Nanos to = 9 * kNanosPerSecond + 1;  // just after a refresh
  const pc::Nanos asked = clock.t;
  driver.seek(to);
  sink.samples.clear();
  int slices = 0;
  while (driver.seeking()) {
    ASSERT_TRUE(driver.advance());
    ++slices;
  }
  EXPECT_GT(slices, 5);
  const pc::Nanos landed = clock.t;
  ::testing::internal::CaptureStderr();  // the stop at the time limit is said
  while (driver.advance()) clock.t = std::max(clock.t, driver.next_due());
  driver.finish();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(view.runs, 2);
  std::uint64_t first = 1;
  while (pc::retrace_start_ns(first) < to) ++first;
  ASSERT_FALSE(view.frames.empty());
  EXPECT_EQ(view.frames.front(), first);  // the first refresh at or after the time
  for (std::size_t i = 0; i < view.frames.size(); ++i) ASSERT_EQ(view.frames[i], first + i);
  EXPECT_LT(landed - asked, 3 * kNanosPerSecond);  // shown soon after, not 9 s later
  EXPECT_GT(view.frames.size(), 200u);             // then played on to the stop at 12 s

  // The sound from the refresh it landed on is the headless run's.
  auto again = testing::builtin_show();
  pc::SoftwarePc pc;
  again->video = &pc;
  again->services = &pc;
  pc.run([&] { run_show(*again); }, 12 * kNanosPerSecond);
  pc::SpeakerSynth synth;
  std::vector<std::int16_t> reference;
  synth.render_to(pc.speaker(), 12 * kNanosPerSecond, reference);
  const std::size_t from = static_cast<std::size_t>(
      (pc::retrace_start_ns(first) * AudioSink::kSampleRate + kNanosPerSecond - 1) /
      kNanosPerSecond);
  ASSERT_GT(sink.samples.size(), 100'000u);
  ASSERT_LE(from + sink.samples.size(), reference.size());
  EXPECT_TRUE(std::equal(sink.samples.begin(), sink.samples.end(), reference.begin() + from));
}

TEST(Pacer, FollowsTheWallClockAndStartsAfreshAfterAStall) {
  FakeClock clock;
  Pacer pacer(clock);
  pacer.start();
  const pc::Nanos base = clock.now();
  const pc::Nanos ms = 1'000'000;
  // Show time t is due when the wall clock has reached it.
  EXPECT_FALSE(pacer.due(10 * ms));
  EXPECT_EQ(pacer.wall_time(10 * ms), base + 10 * ms);
  clock.sleep_until(pacer.wall_time(10 * ms));
  EXPECT_TRUE(pacer.due(10 * ms));
  clock.stall(100 * ms);  // a short lag is caught up: due at once, the pace kept
  EXPECT_TRUE(pacer.due(20 * ms));
  EXPECT_EQ(pacer.wall_time(20 * ms), base + 20 * ms);
  EXPECT_FALSE(pacer.due(200 * ms));  // on time again
  EXPECT_EQ(pacer.wall_time(200 * ms), base + 200 * ms);
  clock.sleep_until(pacer.wall_time(200 * ms));
  EXPECT_TRUE(pacer.due(200 * ms));
  clock.stall(2 * kNanosPerSecond);  // a long one: show time goes on from now
  EXPECT_TRUE(pacer.due(210 * ms));
  EXPECT_EQ(pacer.wall_time(210 * ms), clock.now());
  EXPECT_FALSE(pacer.due(220 * ms));
  EXPECT_EQ(pacer.wall_time(220 * ms), base + 2210 * ms);
}

}  // namespace
}  // namespace mode13::host
