// The music command's changes to the tune's switch and position, and the order in which M 2 makes
// them, seen from the speaker call on the software PC.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "script/command_processor.hpp"
#include "script/script_reader.hpp"
#include "support/probed_pc.hpp"
#include "support/show_fixture.hpp"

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
      shown = process_commands(*show, next_script_char(*show));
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

}  // namespace
}  // namespace mode13
