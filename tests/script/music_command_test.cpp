// The music command as a listener hears it: the speaker tick by tick after M 0, M 1 and M 2 in
// the middle of a note, and the order in which M 2 makes its three changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "script/command_processor.hpp"
#include "script/script_reader.hpp"
#include "support/pc_show.hpp"
#include "support/probed_pc.hpp"
#include "support/show_fixture.hpp"
#include "support/song_builder.hpp"
#include "support/speaker_ticks.hpp"

namespace mode13 {
namespace {

using testing::ProbedPc;

struct TuneState {
  std::uint8_t music_on;
  std::uint16_t note_index;
  friend bool operator==(const TuneState&, const TuneState&) = default;
};

TEST(MusicCommand, MSwitchesTheTuneAndMTwoRestartsItAfterSilencingTheSpeaker) {
  struct MusicCase {
    const char* command;
    TuneState before;
    TuneState after;
    bool restarts;  // the speaker is silenced, before either field changes
  };
  const MusicCase cases[] = {
      {"[M,0]", {1, 5}, {0, 5}, false},       {"[M,1]", {0, 5}, {1, 5}, false},
      {"[M,7]", {0, 5}, {7, 5}, false},    // any other value plays
      {"[M,256]", {1, 5}, {0, 5}, false},  // 8-bit: 256 is 0
      {"[M,9999]", {0, 5}, {15, 5}, false},   {"[M,2]", {0, 5}, {1, 0xFFFF}, true},
      {"[M,2]", {1, 3}, {1, 0xFFFF}, true},   {"[M,2]", {0, 0xFFFF}, {1, 0xFFFF}, true},
      {"[M,258]", {0, 5}, {1, 0xFFFF}, true},  // 8-bit: 258 is 2
  };
  for (const MusicCase& c : cases) {
    auto show = testing::builtin_show();
    testing::set_script(show->content, std::string(c.command) + "A[END]");
    show->content.music_on = c.before.music_on;
    show->tune.note_index = c.before.note_index;
    const auto state = [&] { return TuneState{show->content.music_on, show->tune.note_index}; };

    ProbedPc p;
    std::optional<TuneState> at_speaker_off;
    p.after_call = [&](const ProbedPc::Call& call) {
      if (call.name == "speaker_off") at_speaker_off = state();
    };
    ScriptChar shown;
    p.run(*show, [&] {
      p.speaker_on();  // a note is sounding
      p.calls.clear();
      shown = process_commands(show->command_context(),
                               next_script_char(show->script_reader, show->content.script));
    });

    EXPECT_EQ(shown.c, 'A') << c.command;
    EXPECT_EQ(state(), c.after) << c.command;
    EXPECT_EQ(p.named("speaker_off").size(), c.restarts ? 1u : 0u) << c.command;
    if (c.restarts) {
      ASSERT_TRUE(at_speaker_off) << c.command;
      EXPECT_EQ(*at_speaker_off, c.before) << c.command;
    }
    EXPECT_EQ(p.pc.speaker().sounding(), !c.restarts) << c.command;  // M 2 silences at once
    EXPECT_EQ(p.calls.size(), c.restarts ? 1u : 0u) << c.command;    // nothing else is called
  }
}

// Note 0: 440 Hz (divisor 2711) for 10 ticks; note 1: 262 Hz (divisor 4554) for 2 ticks; both
// sounding for their whole time. Played without a command, ticks 1-24 after the tick handler is
// installed sound as kTune.
constexpr NoteRecord kLongA4 = {3, 10, 0, 10 * 48};
constexpr NoteRecord kShortC4 = {3, 1, 0, 2 * 48};
constexpr const char* kTune = "-2711+ .*9 -4554+ . -2711+ .*9 -4554+ .";
constexpr int kHeardTicks = 24;

// What a run of the show with `script` gave: the speaker calls of ticks 1-24 after the handler
// is installed, one token a tick (support/speaker_ticks.hpp), compressed; the speaker calls that
// fell on no tick; and the machine calls.
struct Heard {
  std::string ticks;
  std::string stray;
  std::vector<ProbedPc::Call> calls;
};

// The show starts up before tick 1 and its first frame's scroller step comes before tick 1 too,
// so a script that begins with Sw 0 carries out its next command right after tick 1, the next
// after another Sw 0 right after tick 2, and so on: a command after k Sw 0s runs between tick k
// and tick k + 1.
Heard heard(const std::string& script, std::uint8_t music_on) {
  testing::PcShow s(script + std::string(40, 'A') + "[END]");
  s.show.content.song = testing::song_of({kLongA4, kShortC4});
  s.show.content.music_on = music_on;
  s.run([&] {
    while (s.p.pc.tick_count() <= kHeardTicks) s.frames(1);
  });
  const auto waits = s.p.named("wait_tick_change");
  EXPECT_TRUE(waits.empty() || waits.front().end == pc::tick_ns(1))
      << "the first Sw 0 ends at tick 1";

  Heard out;
  std::istringstream all(testing::speaker_ticks(s.p.trace.events, &out.stray));
  std::string first;
  std::string token;
  for (int n = 0; n < kHeardTicks && all >> token; ++n) {
    if (n > 0) first += ' ';
    first += token;
  }
  out.ticks = testing::compress_ticks(first);
  out.calls = s.p.calls;
  return out;
}

TEST(MusicCommand, TheTuneFollowsMTickByTick) {
  struct TimingCase {
    const char* name;
    std::uint8_t music_on;
    std::string commands;
    const char* ticks;  // 1-24
  };
  const std::string at1 = "[Sw,0]";
  const std::string at3 = "[Sw,0][Sw,0][Sw,0]";
  const std::string four_more = "[Sw,0][Sw,0][Sw,0][Sw,0]";
  const TimingCase cases[] = {
      {"no command", 1, at3, kTune},
      {"M 1 while playing changes nothing", 1, at3 + "[M,1]", kTune},
      {"M 0 after tick 3 silences the note at tick 4", 1, at3 + "[M,0]", "-2711+ . . -*21"},
      {"M 256 acts as M 0", 1, at3 + "[M,256]", "-2711+ . . -*21"},
      // The interrupted note had 2 of its 10 ticks; the other 8 pass in silence from tick 8.
      {"M 0 after tick 3, M 1 after tick 7", 1, at3 + "[M,0]" + four_more + "[M,1]",
       "-2711+ . . -*4 .*7 -4554+ . -2711+ .*7"},
      // Silent at once; note 0 again at tick 11, where the interrupted note's time runs out.
      {"M 2 after tick 3", 1, at3 + "[M,2]", "-2711+ . - .*7 -2711+ .*9 -4554+ . -2711+ ."},
      {"M 258 acts as M 2", 1, at3 + "[M,258]", "-2711+ . - .*7 -2711+ .*9 -4554+ . -2711+ ."},
      // After M 0, M 2 brings back note 0, where M 1 brought note 1.
      {"M 0 after tick 3, M 2 after tick 7", 1, at3 + "[M,0]" + four_more + "[M,2]",
       "-2711+ . . - - - -- .*7 -2711+ .*9"},
      // With the tune off from the start no note has begun: the first note comes at the next
      // tick.
      {"M 2 while off", 0, at3 + "[M,2]", "- - -- -2711+ .*9 -4554+ . -2711+ .*8"},
      {"M 1 while off", 0, "[Sw,0][Sw,0][M,1]", "- - -2711+ .*9 -4554+ . -2711+ .*9"},
      {"M 1 after tick 1 while off", 0, at1 + "[M,1]", "- -2711+ .*9 -4554+ . -2711+ .*9 -4554+"},
  };
  for (const TimingCase& c : cases) {
    const Heard h = heard(c.commands, c.music_on);
    EXPECT_EQ(h.ticks, testing::compress_ticks(c.ticks)) << c.name;
    EXPECT_EQ(h.stray, "") << c.name;  // every speaker call falls on a tick's instant
  }
}

// Sw 100 in the first frame holds every frame for 19 ticks; the tune plays on through them as it
// would without the pause.
TEST(MusicCommand, TheTuneGoesOnThroughAPause) {
  const Heard h = heard("[Sw,100]", 1);
  EXPECT_EQ(h.ticks, testing::compress_ticks(kTune));
  EXPECT_EQ(h.stray, "");
  // Frame 1's band (row 80) is copied only after tick 19; notes 1 and 0 started at ticks 11 and
  // 13, while no frame ran.
  const auto copy = std::find_if(h.calls.begin(), h.calls.end(), [](const ProbedPc::Call& c) {
    return c.name == "write_frame_buffer 25600 10880";
  });
  ASSERT_NE(copy, h.calls.end());
  EXPECT_GT(copy->start, pc::tick_ns(19));
  EXPECT_LT(copy->start, pc::tick_ns(20));
}

}  // namespace
}  // namespace mode13
