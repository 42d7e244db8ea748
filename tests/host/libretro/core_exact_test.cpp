// The core in a frontend of the tests' own (test_frontend.hpp), refresh by refresh against
// `mode13 run --headless`: every picture is the native run's refresh, pixel for pixel, and the
// sound is its WAV, sample for sample, for the same keys at the same refreshes, whether they come
// from the keyboard callback or from the pad; the final screen stays after the show's end, and a
// reset plays the show again from its start.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/pictures/frame_files.hpp"
#include "machine/pc/timing.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/wav_file.hpp"
#include "test_frontend.hpp"

namespace mode13 {
namespace {

using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";
const std::string kIntro = MODE13_BIN_DIR "/intro";  // the player: the built-in show inside

struct ExactCase {
  const char* name;
  std::string native_source;  // for mode13 run
  std::string content;        // for the core: the same show
  std::uint64_t refreshes;
  std::uint64_t key_at;  // a key at that refresh (0: none)
  bool by_pad;           // the pad's Start, else the keyboard's Space
};

// A show folder of the tests' own, as `mode13 new` writes it.
std::string new_show(const TempDir& dir) {
  const auto made = testing::mode13({"new", dir / "mine"});
  EXPECT_EQ(made.status, 0) << made.err;
  return dir / "mine";
}

void play_both_and_compare(const ExactCase& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  // The native run: every refresh dumped, the sound up to a time past the last one.
  const std::string n = std::to_string(c.refreshes);
  std::vector<std::string> args = {c.native_source,
                                   "--headless",
                                   "--dump-frames",
                                   "1-" + n,
                                   "--dump-dir",
                                   dir.path(),
                                   "--wav",
                                   dir / "s.wav",
                                   "--stop-after-seconds",
                                   std::to_string(c.refreshes / 70 + 2)};
  if (c.key_at) args.insert(args.end(), {"--key-at-frame", std::to_string(c.key_at)});
  const auto native = testing::mode13_run(args);
  ASSERT_TRUE(native.status == 0 || native.status == 3) << native.err;
  const testing::WavSound wav = testing::parse_wav(testing::read_file(dir / "s.wav"));

  testing::TestFrontend frontend;
  ASSERT_TRUE(frontend.ok());
  ASSERT_TRUE(frontend.load(c.content));
  EXPECT_EQ(frontend.pixel_format(), RETRO_PIXEL_FORMAT_XRGB8888);
  if (c.key_at && c.by_pad)
    frontend.pad_at_runs(c.key_at, c.key_at + 5, kRetroJoypadStart);
  else if (c.key_at)
    frontend.key_at_run(c.key_at, retrok::kSpace);
  frontend.keep_frames(false);
  int mismatches = 0;
  unsigned width = 720, height = 400;
  std::vector<retro_game_geometry> expected_geometries;
  for (std::uint64_t k = 1; k <= c.refreshes; ++k) {
    frontend.run();
    const testing::Dump dump{testing::read_file(host::frame_file_name(dir.path(), k, "bin"))};
    const testing::CoreFrame want = testing::expected_frame(dump.vga(), k);
    const testing::CoreFrame& got = frontend.last_frame();
    if (want.width != width || want.height != height) {
      width = want.width;
      height = want.height;
      expected_geometries.push_back({width, height, 720, 400, 4.0f / 3.0f});
    }
    if (got.width != want.width || got.height != want.height || got.pixels != want.pixels) {
      if (++mismatches <= 3)
        ADD_FAILURE() << "refresh " << k << " differs from the native run's (" << got.width << "x"
                      << got.height << " against " << want.width << "x" << want.height << ")";
    }
  }
  EXPECT_EQ(mismatches, 0);

  // Every change of size was said to the frontend, at 4:3 within 720x400.
  ASSERT_EQ(frontend.geometries().size(), expected_geometries.size());
  for (std::size_t i = 0; i < expected_geometries.size(); ++i) {
    const retro_game_geometry& g = frontend.geometries()[i];
    EXPECT_EQ(g.base_width, expected_geometries[i].base_width);
    EXPECT_EQ(g.base_height, expected_geometries[i].base_height);
    EXPECT_EQ(g.max_width, 720u);
    EXPECT_EQ(g.max_height, 400u);
    EXPECT_FLOAT_EQ(g.aspect_ratio, 4.0f / 3.0f);
  }

  // The sound: both channels the mono sample, the samples of show time up to the last refresh,
  // which are the WAV's (the WAV ends at the show's exit, or runs on to the stop time).
  const std::vector<std::int16_t>& stereo = frontend.samples();
  ASSERT_EQ(stereo.size() % 2, 0u);
  std::vector<std::int16_t> mono;
  for (std::size_t i = 0; i < stereo.size(); i += 2) {
    ASSERT_EQ(stereo[i], stereo[i + 1]) << "frame " << i / 2;
    mono.push_back(stereo[i]);
  }
  const pc::Nanos last = pc::retrace_start_ns(c.refreshes);
  const std::size_t due = (last * 48000 + pc::kNanosPerSecond - 1) / pc::kNanosPerSecond;
  EXPECT_EQ(mono.size(), due);
  const std::size_t common = std::min(mono.size(), wav.samples.size());
  EXPECT_GT(common, mono.size() / 2);
  EXPECT_TRUE(std::equal(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(common),
                         wav.samples.begin()))
      << "the core's samples differ from the WAV's";
}

TEST(LibretroCore, EveryRefreshAndSampleIsTheHeadlessRunsForTheSameKeys) {
  TempDir dir;
  const std::string folder = new_show(dir);
  const ExactCase cases[] = {
      // The tour: a key on the keyboard at refresh 180, in the main loop, which reads it at once
      // and ends (at refresh 244); the final screen stays.
      {"tour", kTour, kTour + "/show.toml", 270, 180, false},
      // The built-in show in the player, ended by the pad's Start at refresh 200 (at refresh 203).
      {"built-in show", "builtin", kIntro, 230, 200, true},
      // A show folder that the test made, still playing at the last refresh.
      {"new show folder", folder, folder + "/show.toml", 150, 0, false},
  };
  for (const ExactCase& c : cases) play_both_and_compare(c);
}

TEST(LibretroCore, AResetPlaysTheShowAgainFromItsStart) {
  testing::TestFrontend frontend;
  ASSERT_TRUE(frontend.ok());
  ASSERT_TRUE(frontend.load(kTour + "/show.toml"));
  frontend.key_at_run(40, retrok::kReturn);
  for (int k = 0; k < 120; ++k) frontend.run();
  const std::vector<testing::CoreFrame> first = frontend.frames();
  const std::vector<std::int16_t> first_sound = frontend.samples();
  frontend.reset();  // the key comes again at refresh 40
  for (int k = 0; k < 120; ++k) frontend.run();
  ASSERT_EQ(frontend.frames().size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_TRUE(frontend.frames()[k].pixels == first[k].pixels) << "refresh " << k + 1;
  EXPECT_EQ(frontend.samples(), first_sound);
}

}  // namespace
}  // namespace mode13
