// The speaker's sound as 48 kHz samples: how many there are for a show time, where an edge is
// heard, the pitch of tones, headroom, and samples that do not depend on how they are taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "support/tone_measure.hpp"

namespace mode13::pc {
namespace {

constexpr std::uint8_t kOn = kPort61Gate | kPort61SpeakerData;
constexpr double kRate = SpeakerSynth::kSampleRate;

std::vector<std::int16_t> render(const PitSpeaker& speaker, Nanos t) {
  SpeakerSynth synth;
  std::vector<std::int16_t> out;
  synth.render_to(speaker, t, out);
  return out;
}

// A tune-like log: notes of several pitches switched on and off at tick times, two notes joined
// by off and on at one instant, a divisor changed while a note sounds, and the highest note.
PitSpeaker busy_speaker() {
  PitSpeaker s;
  const std::uint16_t divisors[] = {2711, 75, 36156, 285, 4554, 18};
  for (std::uint64_t k = 1; k <= 48; ++k) {
    const Nanos t = tick_ns(k);
    if (k % 8 == 7) {
      s.set_divisor(t + 12345, 1000);  // mid-note
      continue;
    }
    s.set_port61(t, 0);
    s.set_divisor(t, divisors[k % 6]);
    s.set_port61(t, kOn);
    if (k % 3 == 0) s.set_port61(t + tick_ns(1) / 2, 0);
  }
  return s;
}

TEST(SpeakerSynth, RendersTheSamplesBeforeTheShowTime) {
  PitSpeaker speaker;
  SpeakerSynth synth;
  std::vector<std::int16_t> out;
  // Sample n lies at n x 20833.3 ns.
  const std::pair<Nanos, std::size_t> steps[] = {
      {0, 0},
      {1, 1},
      {20833, 1},
      {20834, 2},
      {10, 2},  // never back
      {41666, 2},
      {41667, 3},
      {kNanosPerSecond, 48000},
      {kNanosPerSecond + 1, 48001},
  };
  for (const auto& [t, count] : steps) {
    synth.render_to(speaker, t, out);
    EXPECT_EQ(out.size(), count) << t;
    EXPECT_EQ(synth.samples_rendered(), count) << t;
  }
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(SpeakerSynth, SamplesDoNotDependOnHowTheyAreTaken) {
  const PitSpeaker speaker = busy_speaker();
  const Nanos end = tick_ns(50);
  const std::vector<std::int16_t> whole = render(speaker, end);
  ASSERT_EQ(whole.size(), (end * 3 + 62499) / 62500);

  struct Way {
    const char* name;
    std::vector<Nanos> stops;
  };
  std::vector<Way> ways = {{"every sample's time", {}}, {"odd steps", {}}, {"at each change", {}}};
  for (Nanos t = 1; t < end; t += 20833) ways[0].stops.push_back(t);
  std::uint64_t lcg = 12345;
  for (Nanos t = 0; t < end;) {
    lcg = lcg * 6364136223846793005ull + 1442695040888963407ull;
    t += (lcg >> 33) % 3'000'000;
    ways[1].stops.push_back(t);
    ways[1].stops.push_back(t);  // the same time twice: nothing more
  }
  for (const SpeakerChange& c : speaker.changes()) ways[2].stops.push_back(c.t);
  for (Way& way : ways) {
    SpeakerSynth synth;
    std::vector<std::int16_t> out;
    for (Nanos t : way.stops) synth.render_to(speaker, std::min(t, end), out);
    synth.render_to(speaker, end, out);
    EXPECT_EQ(out, whole) << way.name;
  }
  // It is a sound: the notes are there.
  EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 10000);
}

// The centre of a rising step near sample `near`: the centroid of the differences of the input
// to the DC blocker within 24 samples of it. A difference x[n] - x[n-1] belongs to time n - 1/2.
double step_centre(const std::vector<std::int16_t>& s, std::size_t near) {
  constexpr double kPole = 1 - 1.0 / (1 << SpeakerSynth::kDcBlockerShift);
  double moment = 0, mass = 0;
  for (std::size_t n = near - 24; n <= near + 24; ++n) {
    const double d = s[n] - kPole * s[n - 1];
    moment += (static_cast<double>(n) - 0.5) * d;
    mass += d;
  }
  return moment / mass;
}

TEST(SpeakerSynth, AnEdgeIsHeardAtItsExactInstantPlusTheDelay) {
  // Port 61h bit 1 alone holds the cone out: one rising step, centred kDelaySamples late.
  const Nanos t0 = 10'000'000;  // sample 480
  const Nanos quarter = 5208;   // a quarter sample, 5208.3 ns
  double at[2];
  for (int i = 0; i < 2; ++i) {
    PitSpeaker speaker;
    speaker.set_port61(t0 + i * quarter, kPort61SpeakerData);
    at[i] = step_centre(render(speaker, 20'000'000), 480 + SpeakerSynth::kDelaySamples);
  }
  EXPECT_NEAR(at[0], 480 + SpeakerSynth::kDelaySamples, 0.01);
  EXPECT_NEAR(at[1], 480.25 + SpeakerSynth::kDelaySamples, 0.01);
}

TEST(SpeakerSynth, TonesHaveThePitchOfTheirDivisor) {
  for (std::uint16_t divisor : {36156, 2711, 285, 75}) {
    PitSpeaker speaker;
    speaker.set_divisor(0, divisor);
    speaker.set_port61(0, kOn);
    const std::vector<std::int16_t> s = render(speaker, kNanosPerSecond);
    const double expected = static_cast<double>(kTimerInputHz) / divisor;
    EXPECT_NEAR(testing::zero_crossing_hz(s, 9600, s.size(), kRate), expected, expected * 0.0005)
        << divisor;
  }
}

TEST(SpeakerSynth, NotesNeverReachFullScale) {
  // Tones switched on and off at every tick: each start is a whole swing before the high-pass
  // has centred it, with the band-limited step's overshoot on top.
  for (std::uint16_t divisor : {75, 76, 285, 2711, 36156, 0}) {
    PitSpeaker speaker;
    speaker.set_divisor(0, divisor);
    for (std::uint64_t k = 1; k < 40; ++k) speaker.set_port61(tick_ns(k), k % 2 ? kOn : 0);
    const std::vector<std::int16_t> s = render(speaker, tick_ns(40));
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    EXPECT_LT(std::max(-*low, +*high), 0.95 * 32767) << divisor;
    EXPECT_GT(*high, 0.35 * 32767) << divisor;
  }
}

TEST(SpeakerSynth, AReaderThatKeepsUpSeesEveryChangeOfATrimmedLog) {
  // Three times the changes the log keeps: on and off every 100 us.
  PitSpeaker speaker;
  SpeakerSynth often, seldom;
  std::vector<std::int16_t> a, b;
  const std::size_t changes = 3 * PitSpeaker::kKeptChanges;
  for (std::size_t i = 1; i <= changes; ++i) {
    const Nanos t = i * 100'000;
    if (i % 2) speaker.set_divisor(t, static_cast<std::uint16_t>(100 + i % 500));
    speaker.set_port61(t, i % 4 < 2 ? kOn : 0);
    if (i % 1000 == 0) often.render_to(speaker, t, a);
    if (i % 7777 == 0) seldom.render_to(speaker, t, b);
  }
  const Nanos end = (changes + 1) * 100'000;
  often.render_to(speaker, end, a);
  seldom.render_to(speaker, end, b);
  EXPECT_LE(speaker.changes().size(), 2 * PitSpeaker::kKeptChanges);
  EXPECT_GT(speaker.first_kept(), 0u);
  EXPECT_EQ(speaker.change_count(), speaker.first_kept() + speaker.changes().size());
  EXPECT_GT(speaker.change_count(), changes);
  EXPECT_EQ(a.size(), (end * 3 + 62499) / 62500);
  EXPECT_TRUE(a == b);
}

}  // namespace
}  // namespace mode13::pc
