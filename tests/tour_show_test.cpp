// The tour show (examples/tour) as a viewer meets it: checked, built to a content image and played
// headless through the whole first pass of its script, every machine event traced and the frames
// of the part under test dumped. The checks look for what the script promises on the screen and
// from the speaker.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "tools/gen-tour/tour_font.hpp"
#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13 {
namespace {

using testing::Dump;
using testing::ProcessResult;

const std::string kTourDir = MODE13_SOURCE_DIR "/examples/tour";
constexpr int kKeySecond = 92;    // the script's first pass has ended
constexpr int kBandStartY = 150;  // show.toml's band y; the band stands still at first
constexpr std::size_t kDumpHeader = 2 + 768;

// The numbers of the first command of script.txt that begins with `prefix` (such as "[Tg,1,").
std::vector<int> command_numbers(const std::string& script, const std::string& prefix) {
  const std::size_t at = script.find(prefix);
  if (at == std::string::npos) return {};
  std::vector<int> numbers;
  std::size_t pos = at + prefix.size();
  while (pos < script.size() && script[pos] != ']') {
    numbers.push_back(std::stoi(script.substr(pos)));
    pos = script.find_first_of(",]", pos);
    if (pos != std::string::npos && script[pos] == ',') ++pos;
  }
  return numbers;
}

struct Frame {
  int number = 0;
  Dump dump;
  int at(int x, int y) const {
    return static_cast<unsigned char>(dump.bytes[kDumpHeader + y * kScreenWidth + x]);
  }
  std::array<int, 3> dac(int index) const {
    const std::size_t at = 2 + static_cast<std::size_t>(index) * 3;
    return {dump.bytes[at], dump.bytes[at + 1], dump.bytes[at + 2]};
  }
  // A text pixel: the picture never uses the text ranges, so any such colour is the band's text.
  bool text(int x, int y) const { return at(x, y) >= tour::kTextRows.first; }
};

// Frames first to last, every step-th: the part of the show that a check looks at. The windows
// follow the script's timeline (the README gives it) with a margin on either side.
struct Frames {
  int first, last, step;
};

class TourShow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    image_dir_ = new testing::TempDir;
    check_ = testing::run_process(MODE13_BIN_DIR "/mode13", {"check", kTourDir});
    build_ = testing::run_process(MODE13_BIN_DIR "/mode13",
                                  {"build", kTourDir, "-o", *image_dir_ / "tour.show"});
  }
  static void TearDownTestSuite() {
    delete image_dir_;
    image_dir_ = nullptr;
  }

  void SetUp() override { ASSERT_EQ(build_.status, 0) << build_.err; }

  // Plays the built image headless through its first pass to a key at 92 s, tracing every
  // event and dumping the frames of `parts`.
  void play(std::initializer_list<Frames> parts) {
    std::string list;
    for (const Frames& part : parts) {
      for (int f = part.first; f <= part.last; f += part.step) {
        dumped_.push_back(f);
        if (!list.empty()) list += ',';
        list += std::to_string(f);
      }
    }
    std::vector<std::string> args = {*image_dir_ / "tour.show",  "--headless", "--key-at-second",
                                     std::to_string(kKeySecond), "--trace",    run_dir_ / "trace"};
    if (!list.empty()) {
      args.insert(args.end(), {"--dump-frames", list, "--dump-dir", run_dir_ / "frames"});
    }
    run_ = testing::mode13_run(args);
    ASSERT_EQ(run_.status, 0) << run_.err;
  }

  static std::string script() { return testing::read_file(kTourDir + "/script.txt"); }

  // The dumped graphics frames in order, read one at a time, until `visit` returns false.
  template <typename Visit>
  void each_frame(Visit visit) const {
    for (int f : dumped_) {
      char name[32];
      std::snprintf(name, sizeof name, "frames/frame-%06d.bin", f);
      Frame frame{f, {testing::read_file(run_dir_ / name)}};
      if (frame.dump.mode() != 0x13 || frame.dump.bytes.size() < kDumpHeader + kPixelCount)
        continue;
      if (!visit(frame)) return;
    }
  }

  static testing::TempDir* image_dir_;
  static ProcessResult check_, build_;
  testing::TempDir run_dir_;
  ProcessResult run_;
  std::vector<int> dumped_;
};

testing::TempDir* TourShow::image_dir_ = nullptr;
ProcessResult TourShow::check_, TourShow::build_;

TEST_F(TourShow, ChecksCleanlyAndPlaysToItsClosingMessage) {
  play({});
  EXPECT_EQ(check_.status, 0) << check_.err;
  EXPECT_NE(check_.err.find("no problems found"), std::string::npos) << check_.err;
  EXPECT_EQ(run_.out, "\r");
  EXPECT_TRUE(run_.err.empty()) << run_.err;
}

TEST_F(TourShow, TitleShowsInTheDisplayFontInTheScriptsColours) {
  play({{260, 340, 4}});  // the title crosses the screen
  // The title stands on the line after the script's first Tg, which colours the 32 rows of the
  // cell; the display font in double height fills all 32, so each colour lands on its two rows.
  const std::string text = script();
  const std::vector<int> colours = command_numbers(text, "[Tg,1,");
  ASSERT_EQ(colours.size(), 32u);
  const std::size_t line = text.find('\n', text.find("[Tg,1,")) + 1;
  const std::string title = text.substr(line, text.find('\n', line) - line);
  ASSERT_FALSE(title.empty());
  const tour::FontGlyphs font = tour::display_font();
  const std::set<int> title_colours(colours.begin(), colours.end());

  bool whole_title_seen = false;
  each_frame([&](const Frame& frame) {
    // The title's first letter starts at its leftmost pixel of a title colour.
    int left = kScreenWidth;
    for (int y = kBandStartY + 1; y <= kBandStartY + 32; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (title_colours.count(frame.at(x, y))) left = std::min(left, x);
    const int width = static_cast<int>(title.size()) * 8;
    if (left == 0 || left + width >= kScreenWidth - 1) return true;  // not wholly on screen yet
    whole_title_seen = true;
    for (int k = 0; k < width; ++k) {
      const auto c = static_cast<std::uint8_t>(title[static_cast<std::size_t>(k / 8)]);
      for (int row = 0; row < 32; ++row) {
        const std::uint8_t bits = font[c * tour::kFontHeight + row / 2];
        const bool set = (bits & (0x80 >> (k % 8))) != 0;
        const int shown = frame.at(left + k, kBandStartY + 1 + row);
        EXPECT_EQ(shown == colours[static_cast<std::size_t>(row)], set)
            << "frame " << frame.number << ", '" << title[static_cast<std::size_t>(k / 8)]
            << "' column " << k % 8 << " cell row " << row << ": colour " << shown;
      }
    }
    return false;
  });
  EXPECT_TRUE(whole_title_seen);
}

TEST_F(TourShow, TuneStartsAtTheMusicCommandAndRestartsAfterTheSilence) {
  play({});
  const auto trace = testing::read_trace(run_dir_ / "trace");
  // The tune's first notes: its intro's A minor chord rippling upward.
  const std::vector<std::uint64_t> intro = {220, 262, 330, 440, 523};
  std::vector<std::pair<double, std::uint64_t>> notes;  // seconds, hertz
  for (const auto& line : trace)
    if (line.ev == "speaker_divisor")
      notes.push_back({line.t / 1e9, 1193180 / line.field("divisor")});
  ASSERT_GT(notes.size(), 400u);
  // Silent while the title scrolls in, until the script's M 1.
  EXPECT_GT(notes.front().first, 3.0);
  const auto starts_intro = [&](std::size_t i) {
    for (std::size_t k = 0; k < intro.size(); ++k)
      if (i + k >= notes.size() || notes[i + k].second != intro[k]) return false;
    return true;
  };
  EXPECT_TRUE(starts_intro(0));
  // Later the script silences the tune (M 0) and starts it again from its first note (M 2):
  // after the one silence of over a second, the intro begins anew.
  std::optional<std::size_t> after_silence;
  for (std::size_t i = 1; i < notes.size(); ++i)
    if (notes[i].first - notes[i - 1].first > 1.0) after_silence = i;
  ASSERT_TRUE(after_silence.has_value());
  EXPECT_GT(notes[*after_silence].first, 60.0);
  EXPECT_TRUE(starts_intro(*after_silence));
}

TEST_F(TourShow, TextRisesBehindTheCityButNeverCoversIt) {
  play({{3100, 3720, 6}});  // the band rises behind the city and sinks back
  // Above the sea, text shows only where the picture has sky, planet or lights: the mask holds
  // it behind every building. (The band's lowest turning row lets text reach row 133 only.)
  const std::set<int> mask(std::begin(tour::kCityMask), std::end(tour::kCityMask));
  const auto picture = std::make_unique<Picture>(tour::tour_picture());
  int frames_with_risen_text = 0;
  each_frame([&](const Frame& frame) {
    bool risen = false;
    for (int y = 0; y < tour::kHorizonRow - 1; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (!frame.text(x, y)) continue;
        risen = true;
        const int under = picture->pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
        EXPECT_FALSE(mask.count(under))
            << "frame " << frame.number << ": text covers building colour " << under << " at " << x
            << "," << y;
      }
    }
    frames_with_risen_text += risen ? 1 : 0;
    return !HasFailure();
  });
  EXPECT_GT(frames_with_risen_text, 5);
}

TEST_F(TourShow, LightningLightsTheSkyAndThePictureComesBack) {
  play({{4440, 4540, 2}});  // the storm
  const std::vector<int> flash = command_numbers(script(), "[Pc,1,");
  ASSERT_EQ(flash.size(), 3u);
  const auto picture = std::make_unique<Picture>(tour::tour_picture());
  const std::array<int, 3> sky_top = {picture->palette[3], picture->palette[4],
                                      picture->palette[5]};
  int lit = 0, restored_after = 0;
  each_frame([&](const Frame& frame) {
    if (frame.dac(1) == std::array<int, 3>{flash[0], flash[1], flash[2]})
      ++lit;
    else if (lit > 0 && frame.dac(1) == sky_top)
      ++restored_after;
    return true;
  });
  EXPECT_GT(lit, 0) << "no dumped frame shows the lightning";
  EXPECT_GT(restored_after, 0) << "the sky never came back";
}

TEST_F(TourShow, CyclingCommandsTurnTheTextColours) {
  play({{1700, 2700, 20}});  // before and during the cycling commands
  // The script switches on a slot over the rainbow text ramp: the adapter then holds the
  // picture's wheel rotated by some places, and later it stands still again.
  const auto picture = std::make_unique<Picture>(tour::tour_picture());
  const tour::Range wheel = tour::kTextRainbow;
  std::set<int> shifts;
  each_frame([&](const Frame& frame) {
    for (int shift = 0; shift < wheel.count; ++shift) {
      bool match = true;
      for (int k = 0; k < wheel.count && match; ++k) {
        const int from = wheel.first + (k - shift + wheel.count) % wheel.count;
        for (int c = 0; c < 3; ++c)
          match = match && frame.dac(wheel.first + k)[static_cast<std::size_t>(c)] ==
                               picture->palette[static_cast<std::size_t>(from * 3 + c)];
      }
      if (match) shifts.insert(shift);
    }
    return true;
  });
  EXPECT_TRUE(shifts.count(0)) << "the wheel never stands as the picture has it";
  EXPECT_GT(shifts.size(), 5u) << "the text colours hardly turned";
}

TEST_F(TourShow, PauseBlackoutAndCurtainAppearInTurn) {
  play({{3690, 3930, 8}, {4900, 5120, 8}, {5500, 5680, 8}});  // curtain, pause, blackout
  // Sw holds everything: two dumped frames alike while text stands in the band. Sb 0 blanks the
  // display for a moment. Tl and Tr open a narrow window: text only in its middle columns.
  int paused = 0, blanked = 0, windowed = 0;
  std::optional<Frame> previous;
  each_frame([&](const Frame& frame) {
    bool any_text = false;
    int left = kScreenWidth, right = -1;
    for (int y = tour::kHorizonRow; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (!frame.text(x, y)) continue;
        any_text = true;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (previous && any_text && previous->dump.bytes == frame.dump.bytes) ++paused;
    if (frame.dump.blanked()) ++blanked;
    if (any_text && left >= 100 && right < 220) ++windowed;
    previous = frame;
    return true;
  });
  EXPECT_GT(paused, 5);
  EXPECT_GT(blanked, 2);
  EXPECT_GT(windowed, 0);
}

}  // namespace
}  // namespace mode13
