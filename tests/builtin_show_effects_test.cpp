// The built-in show's screen effects as a viewer sees them, from the dumps and the trace of
// `mode13 run builtin --headless`: the opening slide, the fade in, the cycling, the blanked
// closing copy and the closing message.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "content/builtin/builtin_image.hpp"
#include "content/shipped.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::Dump;
using testing::index_of;
using testing::TraceLine;

constexpr std::uint64_t kKeyFrame = 200;
constexpr std::uint64_t kLastFrame = 215;
constexpr pc::Nanos kFontTransferNs = 8192 * 400;      // the character generator, in or out
constexpr pc::Nanos kPictureTransferNs = 64000 * 400;  // the whole frame buffer

class BuiltinShowEffects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir;
    const auto r =
        testing::mode13_run({"builtin", "--headless", "--key-at-frame", std::to_string(kKeyFrame),
                             "--dump-frames", "1-" + std::to_string(kLastFrame), "--dump-dir",
                             *dir_ / "bin", "--trace", *dir_ / "t.jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    trace_ = new std::vector<TraceLine>(testing::read_trace(*dir_ / "t.jsonl"));
    dumps_ = new std::map<std::uint64_t, Dump>;
    for (std::uint64_t f = 1; f <= kLastFrame; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "bin/frame-%06llu.bin", static_cast<unsigned long long>(f));
      (*dumps_)[f] = Dump{testing::read_file(*dir_ / name)};
    }
    content_ = new ShowContent;
    read_image(builtin_image(), *content_);
  }
  static void TearDownTestSuite() {
    delete content_;
    delete dumps_;
    delete trace_;
    delete dir_;
  }

  static const std::vector<TraceLine>& trace() { return *trace_; }
  static const Dump& frame(std::uint64_t f) { return dumps_->at(f); }
  static const ShowContent& content() { return *content_; }
  static const std::map<std::uint64_t, Dump>& dumps() { return *dumps_; }

  // Show time of the trace's first event `ev` (with field `key` = `value` if given).
  static pc::Nanos time_of(const std::string& ev, const char* key = nullptr,
                           std::uint64_t value = 0) {
    for (const TraceLine& e : trace())
      if (e.ev == ev && (!key || e.field(key) == value)) return e.t;
    ADD_FAILURE() << "no " << ev << " in the trace";
    return 0;
  }
  static pc::Nanos frame_time(std::uint64_t f) { return time_of("retrace", "frame", f); }

  static std::string picture_pixels() {
    return {content().picture.pixels.begin(), content().picture.pixels.end()};
  }
  static std::string cells(const Dump& d) { return d.rest().substr(0, 4000); }
  static std::string font(const Dump& d) { return d.rest().substr(4000, 8192); }

 private:
  static inline testing::TempDir* dir_ = nullptr;
  static inline std::vector<TraceLine>* trace_ = nullptr;
  static inline std::map<std::uint64_t, Dump>* dumps_ = nullptr;
  static inline ShowContent* content_ = nullptr;
};

TEST_F(BuiltinShowEffects, TheTextGlyphsSlideRightOnePixelPerStepTwoTickChangesApart) {
  // Step k writes the shifted font as the tick count reaches 2k; graphics follow the 8th write.
  std::vector<pc::Nanos> writes;
  for (std::uint64_t k = 1; k <= 8; ++k) writes.push_back(time_of("tick", "n", 2 * k));
  const pc::Nanos graphics = time_of("mode", "mode", 0x13);
  EXPECT_EQ(graphics, writes.back() + kFontTransferNs);

  const Dump& first = frame(1);
  ASSERT_EQ(first.mode(), 0x03);
  const std::string original = font(first);
  ASSERT_NE(original, std::string(8192, '\0'));
  std::set<int> steps_seen;
  for (std::uint64_t f = 1; frame_time(f) < graphics; ++f) {
    SCOPED_TRACE(::testing::Message() << "frame " << f);
    const pc::Nanos t = frame_time(f);
    int done = 0;
    bool mid_write = false;
    for (const pc::Nanos w : writes) {
      done += w + kFontTransferNs <= t;
      mid_write |= w < t && t < w + kFontTransferNs;
    }
    ASSERT_EQ(frame(f).mode(), 0x03);
    EXPECT_EQ(cells(frame(f)), cells(first));  // the cells are never touched
    if (mid_write) continue;
    std::string expected = original;
    for (char& b : expected) b = static_cast<char>(static_cast<unsigned char>(b) >> done);
    EXPECT_EQ(font(frame(f)), expected) << "after step " << done;
    steps_seen.insert(done);
  }
  // Every state but the last: the graphics mode is set as soon as the 8th step's blank font is
  // in, before another refresh.
  EXPECT_EQ(steps_seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The first frame whose DAC is not all black after the graphics mode was set.
std::uint64_t first_lit_frame(const std::map<std::uint64_t, Dump>& frames, std::uint64_t from) {
  for (std::uint64_t f = from; frames.count(f); ++f)
    if (frames.at(f).dac() != std::string(768, '\0')) return f;
  return 0;
}

bool cycled_entry(std::size_t component) {
  return component >= 160 * 3 && component < 176 * 3;
}

TEST_F(BuiltinShowEffects, ThePictureFadesInFromBlackOver64StepsWithNoFrameBetween) {
  const pc::Nanos graphics = time_of("mode", "mode", 0x13);
  std::uint64_t f = 1;
  while (frame_time(f) < graphics) ++f;
  // The picture goes in under a black DAC; the last black frame shows it whole.
  std::uint64_t lit = f;
  while (frame(lit).mode() == 0x13 && frame(lit).dac() == std::string(768, '\0')) ++lit;
  ASSERT_GT(lit, f);
  EXPECT_EQ(frame(lit - 1).rest(), picture_pixels());
  // Then one step in each frame: after step k every component is min(k, its target); the
  // cycled range starts moving in the frame of step 64.
  const Palette& palette = content().picture.palette;
  for (int k = 1; k <= 64; ++k) {
    const Dump& d = frame(lit + static_cast<std::uint64_t>(k) - 1);
    EXPECT_EQ(d.rest(), picture_pixels()) << "step " << k;
    const std::string dac = d.dac();
    for (std::size_t i = 0; i < dac.size(); ++i) {
      if (k == 64 && cycled_entry(i)) continue;
      ASSERT_EQ(static_cast<unsigned char>(dac[i]), std::min<int>(k, palette[i]))
          << "step " << k << " component " << i;
    }
  }
  EXPECT_EQ(frame(lit + 62).dac(), std::string(palette.begin(), palette.end()));
}

TEST_F(BuiltinShowEffects, Colours160To175RotateOneStepTowardTheHigherIndexEveryFrame) {
  const pc::Nanos graphics = time_of("mode", "mode", 0x13);
  std::uint64_t f = 1;
  while (frame_time(f) < graphics) ++f;
  const std::uint64_t palette_frame = first_lit_frame(dumps(), f) + 62;  // fade step 63
  const pc::Nanos closing = time_of("screen_off");
  const Palette& palette = content().picture.palette;
  int frames_checked = 0;
  for (std::uint64_t g = palette_frame; frame_time(g) < closing; ++g) {
    const int r = static_cast<int>(g - palette_frame);  // rotations shown so far
    const std::string dac = frame(g).dac();
    for (int e = 0; e < 256; ++e) {
      const int source = e >= 160 && e < 176 ? 160 + ((e - 160 - r) % 16 + 16) % 16 : e;
      ASSERT_EQ(dac.substr(3 * e, 3),
                std::string(palette.begin() + 3 * source, palette.begin() + 3 * source + 3))
          << "frame " << g << " entry " << e;
    }
    EXPECT_EQ(frame(g).rest(), picture_pixels()) << g;
    ++frames_checked;
  }
  EXPECT_GT(frames_checked, 60);
}

TEST_F(BuiltinShowEffects, TheKeyTurnsTheScreenToColourZeroInOneBlankedCopy) {
  const std::size_t key = index_of(trace(), "key_read");
  ASSERT_LT(key, trace().size());
  EXPECT_GE(trace()[key].t, frame_time(kKeyFrame));
  const std::size_t off = index_of(trace(), "screen_off", key);
  const std::size_t on = index_of(trace(), "screen_on", off);
  ASSERT_LT(on, trace().size());
  const pc::Nanos t_off = trace()[off].t, t_on = trace()[on].t;
  EXPECT_EQ(t_off, trace()[key].t);  // no retrace wait
  EXPECT_EQ(t_on, t_off + kPictureTransferNs);
  // The text mode follows at once: no refresh shows graphics after the copy.
  const std::size_t text = index_of(trace(), "mode", on);
  ASSERT_LT(text, trace().size());
  EXPECT_EQ(trace()[text].field("mode"), 3u);
  EXPECT_EQ(trace()[text].t, t_on);

  int blanked = 0;
  for (std::uint64_t f = kKeyFrame; f <= kLastFrame; ++f) {
    const pc::Nanos t = frame_time(f);
    const Dump& d = frame(f);
    if (t < t_off) {
      EXPECT_FALSE(d.blanked()) << f;
      EXPECT_EQ(d.rest(), picture_pixels()) << f;
    } else if (t < t_on) {
      // Blank, while colour 0 goes over the picture from its first byte on.
      ASSERT_EQ(d.mode(), 0x13) << f;
      EXPECT_TRUE(d.blanked()) << f;
      const std::size_t cleared = (t - t_off) / 400;
      EXPECT_EQ(d.rest().substr(0, cleared), std::string(cleared, '\0')) << f;
      EXPECT_EQ(d.rest().substr(cleared), picture_pixels().substr(cleared)) << f;
      ++blanked;
    } else {
      EXPECT_EQ(d.mode(), 0x03) << f;
    }
  }
  EXPECT_GE(blanked, 1);
}

TEST_F(BuiltinShowEffects, TheShowEndsOnTheClosingMessage) {
  const Dump& last = frame(kLastFrame);
  ASSERT_EQ(last.mode(), 0x03);
  const std::string c = cells(last);
  const ClosingMessage message = shipped_message();
  for (int i = 0; i < 80; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(c[2 * i]), i < 64 ? message[i] : ' ') << i;
    EXPECT_EQ(c[2 * i + 1], 7) << i;
  }
  EXPECT_EQ(last.rest().substr(4000 + 8192), std::string("\0\0", 2));  // cursor at 0,0
  EXPECT_LT(time_of("exit"), frame_time(kLastFrame));
}

}  // namespace
}  // namespace mode13
