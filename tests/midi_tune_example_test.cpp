// The example show with a MIDI tune (examples/midi-tune): its generator reproduces the committed
// file, mode13 check tells what became of the file's tracks, the show played headless sounds the
// lead's melody with the speaker divisors and at the ticks that the file's tempo map gives, and
// unpack writes the song area as tune.song.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "music/tune_tables.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "tools/gen-midi-tune/example_tune.hpp"

namespace mode13 {
namespace {

namespace ex = midi_example;
using testing::ProcessResult;

const std::string kExampleDir = MODE13_SOURCE_DIR "/examples/midi-tune";
const std::string kMode13 = MODE13_BIN_DIR "/mode13";
constexpr double kTimerHz = 1193180.0 / 65536.0;

// Seconds from the start of the file to a MIDI tick, from the tempo the generator writes: one
// tempo up to the closing bars, a slower one from there.
double seconds_at(std::uint32_t tick) {
  const std::uint32_t change = (ex::kClosingTempoBar - 1) * ex::kTicksPerBar;
  const auto part = [](std::uint32_t ticks, std::uint32_t tempo) {
    return static_cast<double>(ticks) * tempo / ex::kTicksPerQuarter / 1e6;
  };
  if (tick <= change) return part(tick, ex::kTempo);
  return part(change, ex::kTempo) + part(tick - change, ex::kClosingTempo);
}

long timer_tick_at(std::uint32_t tick) {
  return std::lround(seconds_at(tick) * kTimerHz);
}

// The divisor the tune player programs for a MIDI key.
std::uint64_t divisor_of(int key) {
  const int frequency = octave_bases[static_cast<std::size_t>(key / 12 - 2)] *
                        semitone_ratios[static_cast<std::size_t>(key % 12)] / 10000;
  return static_cast<std::uint64_t>(1193180 / frequency);
}

TEST(MidiTuneExample, GeneratorReproducesTheCommittedFile) {
  testing::TempDir dir;
  ex::write_example_files(dir.path());
  const std::string committed = testing::read_file(kExampleDir + "/" + ex::kTuneFile);
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(testing::read_file(dir / ex::kTuneFile) == committed)
      << "tune.mid differs from the generator's output: run gen-midi-tune examples/midi-tune";
}

TEST(MidiTuneExample, CheckTellsWhatBecameOfTheTracks) {
  const ProcessResult r = testing::run_process(kMode13, {"check", kExampleDir});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no problems found"), std::string::npos) << r.err;
  const std::size_t melody = ex::melody().size();
  for (const std::string& told :
       {"the tune is the highest voice of track 2 \"Lead\" on channels 1-9 and 11-16: " +
            std::to_string(melody) + " of its",
        std::string("left aside: 64 notes of track 3 \"Bass\", 192 notes of track 4 \"Drums\""),
        std::string("with 1 tempo change")})
    EXPECT_NE(r.err.find(told), std::string::npos) << told << "\n" << r.err;
}

TEST(MidiTuneExample, ThePlayedTuneIsTheLeadsMelodyOnTheTempoMapsTicks) {
  testing::TempDir dir;
  // One pass of the tune (about 30 s) and the start of the next.
  const ProcessResult r = testing::mode13_run(
      {kExampleDir, "--headless", "--stop-after-seconds", "32", "--trace", dir / "trace"});
  ASSERT_NE(r.err.find("still running"), std::string::npos) << r.err;
  struct Heard {
    std::uint64_t divisor;
    long tick;
  };
  std::vector<Heard> heard;
  for (const auto& line : testing::read_trace(dir / "trace"))
    if (line.ev == "speaker_divisor")
      heard.push_back({line.field("divisor"), std::lround(line.t * 1e-9 * kTimerHz)});

  const std::vector<ex::MelodyNote> melody = ex::melody();
  ASSERT_GT(heard.size(), melody.size()) << "the tune should have started again";
  for (std::size_t i = 0; i < melody.size(); ++i) {
    EXPECT_EQ(heard[i].divisor, divisor_of(melody[i].key)) << "note " << i;
    EXPECT_EQ(heard[i].tick - heard[0].tick, timer_tick_at(melody[i].start)) << "note " << i;
  }
  // After the last bar's rest, the tune starts again with its first note.
  const Heard& again = heard[melody.size()];
  EXPECT_EQ(again.divisor, heard[0].divisor);
  EXPECT_EQ(again.tick - heard[0].tick, timer_tick_at(ex::kBars * ex::kTicksPerBar));
}

TEST(MidiTuneExample, UnpackWritesTheSongArea) {
  testing::TempDir dir;
  ProcessResult r = testing::run_process(kMode13, {"build", kExampleDir, "-o", dir / "a.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = testing::run_process(kMode13, {"unpack", dir / "a.show", "-o", dir / "u"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::list_dir(dir / "u"),
            (std::vector<std::string>{"picture.png", "script.txt", "show.toml", "tune.song"}));
  r = testing::run_process(kMode13, {"build", dir / "u", "-o", dir / "b.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(testing::read_file(dir / "a.show") == testing::read_file(dir / "b.show"));
}

}  // namespace
}  // namespace mode13
