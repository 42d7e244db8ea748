// The lead keeper against a simulated sound device: one that takes blocks at its own clock, a
// little fast or slow, that starts late or plays already, or whose host is held up once. The
// queue must never run dry (except when the host was held up longer than the lead), stay short
// once settled, and be short again a second after the host was held up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "host/realtime/lead_keeper.hpp"
#include "machine/pc/timing.hpp"

namespace mode13::host {
namespace {

constexpr int kRate = 48000;

struct Device {
  int block;              // samples it takes at a time
  double speed;           // its clock against the wall clock
  double start_s;         // it takes its first block at once, the rest from then on
  double held_at_s = -1;  // the host misses its refreshes from then for held_for_s
  double held_for_s = 0;
  // It plays already (a browser's audio graph): the block it takes first was taken before the
  // host started, and is no part of the queue.
  bool playing = false;
};

struct Outcome {
  int underruns = 0;  // blocks the device found short
  std::uint64_t keeper_underruns = 0;
  int longest_after_steady = 0;  // samples queued after a refresh, once steady
  int margin = 0;                // the keeper's
  double steady_at_s = -1;
  std::int64_t slipped = 0;  // samples left out or repeated, once steady
  std::int64_t dropped_after_steady = 0;
  int longest_a_second_after_held = 0;  // samples queued after a refresh
};

Outcome play(const Device& d, double seconds) {
  const int block = d.block;
  LeadKeeper keeper(block, kRate,
                    d.playing ? LeadKeeper::Start::playing : LeadKeeper::Start::opening);
  std::int64_t queue = keeper.first_lead();
  if (!d.playing) queue -= block;  // a device that opens takes a block at once
  std::int64_t pulls = 1;
  bool dry = false;
  Outcome o;
  std::uint64_t made = 0;  // samples the show has made
  for (std::uint64_t k = 1; pc::retrace_start_ns(k) < seconds * 1e9; ++k) {
    const double t = static_cast<double>(pc::retrace_start_ns(k)) / 1e9;
    // The device's pulls up to t: block n at start + n * block / rate / speed.
    for (;;) {
      const double due = d.start_s + static_cast<double>(pulls) * block / kRate / d.speed;
      if (due > t) break;
      ++pulls;
      if (queue < block) {
        o.underruns += !dry;
        dry = true;
        queue = 0;
      } else {
        dry = false;
        queue -= block;
      }
    }
    // A held-up host catches up at its next refresh, with all the samples since its last.
    if (d.held_at_s >= 0 && t >= d.held_at_s && t < d.held_at_s + d.held_for_s) continue;
    const std::uint64_t due_samples = pc::retrace_start_ns(k) * 3 / 62500;
    const auto samples = static_cast<std::size_t>(due_samples - made);
    made = due_samples;
    const LeadKeeper::Step step = keeper.next(static_cast<int>(queue), samples);
    queue += step.silence + static_cast<std::int64_t>(samples - step.drop) - step.slip;
    if (d.held_at_s >= 0 && t >= d.held_at_s + d.held_for_s + 1)
      o.longest_a_second_after_held =
          std::max(o.longest_a_second_after_held, static_cast<int>(queue));
    if (keeper.steady()) {
      if (o.steady_at_s < 0) o.steady_at_s = t;
      o.longest_after_steady = std::max(o.longest_after_steady, static_cast<int>(queue));
      o.slipped += step.slip != 0;
      o.dropped_after_steady += static_cast<std::int64_t>(step.drop);
    }
  }
  o.keeper_underruns = keeper.underruns();
  o.margin = keeper.margin();
  return o;
}

TEST(LeadKeeper, KeepsAShortLeadWithoutRunningDry) {
  struct Case {
    const char* name;
    Device device;
    int underruns;  // that the device may find
    bool drops;     // the keeper may drop what the device is behind
  };
  const Case cases[] = {
      {"on time", {1024, 1.0, 0.0}, 0, false},
      {"a device 0.1% fast", {1024, 1.001, 0.0}, 0, false},
      {"a device 0.1% slow", {1024, 0.999, 0.0}, 0, false},
      {"a stream that starts 1.2 s late", {1024, 1.0002, 1.2}, 0, false},
      {"a host held up for 0.2 s", {1024, 1.0, 0.0, 20.0, 0.2}, 1, true},
      {"blocks of 512, on time", {512, 1.0, 0.0}, 0, false},
      {"blocks of 512, a device 0.1% fast", {512, 1.001, 0.0}, 0, false},
      {"blocks of 512, a device 0.1% slow", {512, 0.999, 0.0}, 0, false},
      {"a device that plays already", {1024, 1.0, 0.0, -1, 0, true}, 0, false},
      {"a device that plays already, 0.1% fast", {1024, 1.001, 0.0, -1, 0, true}, 0, false},
      {"a device that plays already, 0.1% slow", {1024, 0.999, 0.0, -1, 0, true}, 0, false},
      // Held up for longer than the lead: the device runs dry once, and what the host then
      // catches up with is dropped within a second.
      {"plays already, held up for 30 ms", {1024, 1.0, 0.0, 20.0, 0.03, true}, 1, true},
      {"plays already, held up for 60 ms", {1024, 1.0, 0.0, 20.0, 0.06, true}, 1, true},
      {"plays already, held up for 120 ms", {1024, 1.0, 0.0, 20.0, 0.12, true}, 1, true},
      {"plays already, held up for 240 ms", {1024, 1.0, 0.0, 20.0, 0.24, true}, 1, true},
  };
  constexpr double kSeconds = 120;
  for (const Case& c : cases) {
    const Outcome o = play(c.device, kSeconds);
    EXPECT_EQ(o.underruns, c.underruns) << c.name;
    EXPECT_EQ(o.keeper_underruns, static_cast<std::uint64_t>(c.underruns)) << c.name;
    ASSERT_GE(o.steady_at_s, 0) << c.name;
    EXPECT_LT(o.steady_at_s, c.device.start_s + 2) << c.name;
    // At most a block and the margin ahead at the low point (which may lie a third of a block
    // under the lowest seen), plus one refresh's samples: 44 ms for blocks of 1024; a second
    // after the host was held up, as before.
    const int block = c.device.block;
    const int most = block + block / 3 + o.margin + 686;
    if (!c.drops) {
      EXPECT_LE(o.longest_after_steady, most) << c.name;
    }
    if (c.device.held_at_s >= 0) {
      EXPECT_LE(o.longest_a_second_after_held, most) << c.name;
    }
    // Slips make up for the clocks' difference and little more: one sample in 685 is 0.15%.
    EXPECT_LE(o.slipped, static_cast<std::int64_t>(kSeconds * kRate * 0.0015)) << c.name;
    EXPECT_EQ(o.dropped_after_steady > 0, c.drops) << c.name;
  }
}

}  // namespace
}  // namespace mode13::host
