// mode13 run --wav as a user runs it: the speaker's sound of a show as a WAV file.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/content_image.hpp"
#include "support/process.hpp"
#include "support/song_builder.hpp"
#include "support/tone_measure.hpp"
#include "support/wav_file.hpp"

namespace mode13 {
namespace {

using testing::TempDir;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";

// A show whose tune is an A4 (divisor 2711) for 10 ticks, then a C4 (4554) sounding 5 of its 10.
std::string write_two_note_show(const TempDir& dir) {
  const Song song = testing::song_of({{3, 10, 0, 10 * 48}, {3, 1, 5, 10 * 48}});
  const auto show = testing::builtin_show_with(song, 1);
  const ContentImage image = write_image(show->content);
  const std::string path = dir / "tune.show";
  testing::write_file(path, std::string(image.begin(), image.end()));
  return path;
}

// The time in ns of the first trace line with this event, or 0.
std::uint64_t first_event_ns(const std::string& trace, const std::string& ev) {
  const std::string key = std::string("\"ev\":\"").append(ev).append("\"");
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.find(key) != std::string::npos) return std::stoull(line.substr(5));  // {"t":N,...
  return 0;
}

double first_event_s(const std::string& trace, const std::string& ev) {
  return static_cast<double>(first_event_ns(trace, ev)) / 1e9;
}

TEST(CliWav, TheWavHoldsTheTuneFromTheShowsStartToItsExit) {
  TempDir dir;
  const std::string show = write_two_note_show(dir);
  const auto run = [&](const std::string& wav) {
    return testing::run_process(kMode13, {"run", show, "--headless", "--key-at-second", "2",
                                          "--wav", dir / wav, "--trace", dir / "t.jsonl"});
  };
  const testing::ProcessResult r = run("a.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = testing::read_file(dir / "a.wav");
  const testing::WavSound wav = testing::parse_wav(bytes);
  EXPECT_EQ(wav.sample_rate, 48000);

  // One sample every 1/48000 s from 0 up to the exit.
  const std::string trace = testing::read_file(dir / "t.jsonl");
  const std::uint64_t exit_ns = first_event_ns(trace, "exit");
  ASSERT_GT(exit_ns, 2'000'000'000u);
  EXPECT_EQ(wav.samples.size(), (exit_ns * 48000 + 999'999'999) / 1'000'000'000);

  // The notes at their pitch: A4 from the first tick for 10 ticks, C4 for 5 ticks after that.
  const double tick_s = 65536.0 / 1193180;
  const double start_s = first_event_s(trace, "speaker_on");
  EXPECT_NEAR(start_s, first_event_s(trace, "handler_installed") + tick_s, tick_s);
  const auto pitch = [&](double from_s, double to_s) {
    return testing::zero_crossing_hz(wav.samples, static_cast<std::size_t>(from_s * 48000),
                                     static_cast<std::size_t>(to_s * 48000), 48000);
  };
  EXPECT_NEAR(pitch(start_s + 0.05, start_s + 10 * tick_s - 0.01), 1193180.0 / 2711, 0.2);
  EXPECT_NEAR(pitch(start_s + 10 * tick_s + 0.02, start_s + 15 * tick_s - 0.01), 1193180.0 / 4554,
              0.13);

  // The same show gives the same sound, sample for sample; no temporary file is left.
  ASSERT_EQ(run("b.wav").status, 0);
  EXPECT_TRUE(testing::read_file(dir / "b.wav") == bytes);
  EXPECT_EQ(testing::list_dir(dir.path()),
            (std::vector<std::string>{"a.wav", "b.wav", "t.jsonl", "tune.show"}));
}

TEST(CliWav, AShowStoppedAtTheLimitHasItsSoundUpToTheStopTime) {
  TempDir dir;
  const std::string show = write_two_note_show(dir);
  const testing::ProcessResult r = testing::run_process(
      kMode13, {"run", show, "--headless", "--stop-after-seconds", "1.5", "--wav", dir / "s.wav"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(testing::parse_wav(testing::read_file(dir / "s.wav")).samples.size(), 72000u);
}

TEST(CliWav, TheOptionIsDescribedAndItsFolderChecked) {
  TempDir dir;
  const testing::ProcessResult help = testing::run_process(kMode13, {"run", "--help"});
  EXPECT_NE(help.out.find("--wav FILE"), std::string::npos);
  const testing::ProcessResult r = testing::run_process(
      kMode13, {"run", "builtin", "--headless", "--wav", dir / "no/such/s.wav"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--wav"), std::string::npos) << r.err;
  // A viewer's run plays the sound live and writes none.
  const testing::ProcessResult live =
      testing::run_process(kMode13, {"run", "builtin", "--terminal", "--wav", dir / "s.wav"});
  EXPECT_EQ(live.status, 2);
  EXPECT_NE(live.err.find("--wav goes with --headless"), std::string::npos) << live.err;
  EXPECT_TRUE(testing::list_dir(dir.path()).empty());
}

// "-" sends the WAV or the trace to standard output: a file there gets the whole WAV, a pipe a
// stream whose header gives the largest sizes (its reader reads to the end). The show's own
// carriage return stays out of it; the trace holds it.
TEST(CliWav, StandardOutputTakesTheWavOrTheTrace) {
  TempDir dir;
  const std::string show = write_two_note_show(dir);
  const std::vector<std::string> args = {"run", show, "--headless", "--key-at-second", "2"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  ASSERT_EQ(
      testing::run_process(kMode13, with({"--wav", dir / "a.wav", "--trace", dir / "t"})).status,
      0);
  const std::string wav = testing::read_file(dir / "a.wav");
  const std::string trace = testing::read_file(dir / "t");

  const testing::ProcessResult to_file = testing::run_process(kMode13, with({"--wav", "-"}));
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, wav);

  std::string command = kMode13;
  for (const std::string& a : with({"--wav", "-"})) command += " '" + a + "'";
  command += " | cat > '" + dir / "piped.wav" + "'";
  ASSERT_EQ(testing::run_tool({"sh", "-c", command}).status, 0);
  std::string piped = testing::read_file(dir / "piped.wav");
  ASSERT_EQ(piped.size(), wav.size());
  EXPECT_EQ(piped.substr(4, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(piped.substr(40, 4), std::string("\xDB\xFF\xFF\xFF", 4));
  EXPECT_EQ(piped.substr(44), wav.substr(44));
  EXPECT_EQ(piped.substr(8, 32), wav.substr(8, 32));

  const testing::ProcessResult traced = testing::run_process(kMode13, with({"--trace", "-"}));
  ASSERT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(traced.out, trace);
  EXPECT_NE(trace.find("\"ev\":\"stdout\",\"byte\":13}"), std::string::npos);
}

}  // namespace
}  // namespace mode13
