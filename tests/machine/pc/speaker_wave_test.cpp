// Timer channel 2 in mode 3 and port 61h as the speaker sees them: the edges of the speaker's
// input, at the timer clocks where OUT2 flips and at the instants of port 61h changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/pc/speaker_wave.hpp"

namespace mode13::pc {
namespace {

// The instant of timer clock c, rounded up to the nanosecond: a change then falls on clock c.
constexpr Nanos at_clock(std::uint64_t c) {
  return (c * kNanosPerSecond + kTimerInputHz - 1) / kTimerInputHz;
}
static_assert(pit_clock_at_or_before(at_clock(30)) == 30);
static_assert(pit_clock_at_or_before(at_clock(30) - 1) == 29);

// Steps the wave through `changes` and its flips up to clock `until`, in the order the synthesis
// takes them, and lists the edges: "+1@c51" a rise at clock 51, "-1@t25143" a fall at 25143 ns.
std::string edges(const std::vector<SpeakerChange>& changes, std::uint64_t until) {
  SpeakerWave wave;
  std::string out;
  const auto note = [&](int step, char unit, std::uint64_t when) {
    if (step == 0) return;
    if (!out.empty()) out += ' ';
    out.append(step > 0 ? "+1@" : "-1@").append(1, unit).append(std::to_string(when));
  };
  std::size_t next = 0;
  for (;;) {
    const SpeakerChange* change = next < changes.size() ? &changes[next] : nullptr;
    if (wave.counting() && (!change || wave.flips_before(*change))) {
      const std::uint64_t clock = wave.next_flip_clock();
      if (clock > until) break;
      note(wave.flip(), 'c', clock);
    } else if (change) {
      note(wave.apply(*change), 't', change->t);
      ++next;
    } else {
      break;
    }
  }
  return out;
}

constexpr std::uint8_t kOn = kPort61Gate | kPort61SpeakerData;

TEST(SpeakerWave, ChannelTwoInModeThreeBehindPort61) {
  struct Case {
    const char* name;
    std::vector<SpeakerChange> changes;
    std::uint64_t until;
    const char* edges;
  };
  const Case cases[] = {
      {"count 100: the counter reloads at the clock after the gate rises, then 50 high, 50 low",
       {{0, 100, kOn}},
       260,
       "+1@t0 -1@c51 +1@c101 -1@c151 +1@c201 -1@c251"},
      {"an odd count is high for (N + 1) / 2 clocks and low for N / 2",
       {{0, 5, kOn}},
       20,
       "+1@t0 -1@c4 +1@c6 -1@c9 +1@c11 -1@c14 +1@c16 -1@c19"},
      {"a new count takes effect when the current half period ends",
       {{0, 100, kOn}, {at_clock(30), 40, kOn}},
       140,
       "+1@t0 -1@c51 +1@c71 -1@c91 +1@c111 -1@c131"},
      {"a count written at the clock of a flip waits for the next one",
       {{0, 100, kOn}, {at_clock(51), 40, kOn}},
       150,
       "+1@t0 -1@c51 +1@c101 -1@c121 +1@c141"},
      {"count 0 counts 65536", {{0, 0, kOn}}, 70000, "+1@t0 -1@c32769 +1@c65537"},
      {"count 1 acts as 2", {{0, 1, kOn}}, 4, "+1@t0 -1@c2 +1@c3 -1@c4"},
      {"speaker_off in a low half: the cone is already at rest and the counter stops",
       {{0, 100, kOn}, {at_clock(60), 100, 0}},
       400,
       "+1@t0 -1@c51"},
      {"speaker_off in a high half silences at its instant",
       {{0, 100, kOn}, {at_clock(120) + 7, 100, 0}},
       400,
       "+1@t0 -1@c51 +1@c101 -1@t100579"},
      {"off and on at one instant in a low half: OUT2 goes high and a new high half starts",
       {{0, 100, kOn}, {at_clock(70), 100, 0}, {at_clock(70), 100, kOn}},
       230,
       "+1@t0 -1@c51 +1@t58667 -1@c121 +1@c171 -1@c221"},
      {"bit 1 alone: the stopped channel's high OUT2 holds the cone out",
       {{1000, 100, kPort61SpeakerData}, {at_clock(500), 100, 0}},
       600,
       "+1@t1000 -1@t419049"},
      {"bit 0 alone: the channel counts unheard; bit 1 later joins it in its phase",
       {{0, 100, kPort61Gate}, {at_clock(120), 100, kOn}},
       260,
       "+1@t100572 -1@c151 +1@c201 -1@c251"},
      {"bit 1 cleared while counting silences; set again it rejoins the running square",
       {{0, 100, kOn}, {at_clock(110), 100, kPort61Gate}, {at_clock(160), 100, kOn}},
       260,
       "+1@t0 -1@c51 +1@c101 -1@t92191 +1@c201 -1@c251"},
  };
  for (const Case& c : cases) EXPECT_EQ(edges(c.changes, c.until), c.edges) << c.name;
}

}  // namespace
}  // namespace mode13::pc
