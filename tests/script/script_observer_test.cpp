// The script reader's observer: what it is told about each command, parameter and marker, and a
// show that is watched playing exactly as one that is not.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "script/command_processor.hpp"
#include "script/command_tables.hpp"
#include "script/script_observer.hpp"
#include "script/script_reader.hpp"
#include "support/pc_show.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

using testing::MachineShow;
using testing::PcShow;
using testing::set_script;

// Writes down every report as a short line.
class ObserverLog final : public ScriptObserver {
 public:
  std::vector<std::string> lines;

  void command_started(std::uint16_t bracket, std::size_t group, std::size_t command,
                       std::uint16_t separator) override {
    add(std::string(command_letters(group, command).data()) + " at " + n(bracket) + ", separator " +
        n(separator));
  }
  void param_read(std::uint16_t first, std::uint16_t end, std::uint16_t value) override {
    add("param " + n(first) + "-" + n(end) + " = " + n(value));
  }
  void command_closed(std::uint16_t at) override { add("closed at " + n(at)); }
  void unknown_group(std::uint16_t bracket) override { add("no group at " + n(bracket)); }
  void unknown_command(std::uint16_t bracket, std::size_t group, std::uint16_t letter) override {
    add(std::string("no command of ") + kGroupLetters[group] + " at " + n(bracket) + ", letter " +
        n(letter));
  }
  void broken_end_marker(std::uint16_t bracket, std::uint16_t differs) override {
    add("broken marker at " + n(bracket) + ", shows " + n(differs));
  }
  void end_marker(std::uint16_t bracket) override { add("end at " + n(bracket)); }

 private:
  static std::string n(unsigned v) { return std::to_string(v); }
  void add(std::string line) { lines.push_back(std::move(line)); }
};

// The reports of reading `script` up to its end marker, as the scroller reads it.
std::vector<std::string> reports(const std::string& script) {
  MachineShow show;
  ObserverLog log;
  set_script(show->content, script);
  show->script_reader.observer = &log;
  for (int i = 0; i < 100; ++i)
    if (process_commands(show->command_context(),
                         next_script_char(show->script_reader, show->content.script))
            .end)
      break;
  return log.lines;
}

TEST(ScriptObserver, IsToldWhatTheReaderTakesEachCharacterFor) {
  struct Case {
    const char* script;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"A[Tf,1]B[END]", {"Tf at 1, separator 4", "param 5-6 = 1", "closed at 6", "end at 8"}},
      {"[M,1][END]", {"M at 0, separator 2", "param 3-4 = 1", "closed at 4", "end at 5"}},
      // Too few: the "]" ends parameter 1 and is read again as parameter 2's first character.
      {"[Cs,1]AB,CD]E[END]",
       {"Cs at 0, separator 3", "param 4-5 = 1", "param 5-8 = 0", "closed at 9", "end at 13"}},
      // Too many: the "2" is read as the closing character.
      {"[Tf,1,2]A[END]", {"Tf at 0, separator 3", "param 4-5 = 1", "closed at 6", "end at 9"}},
      {"[Tf,123456]A[END]",
       {"Tf at 0, separator 3", "param 4-10 = 1234", "closed at 10", "end at 12"}},
      {"[Q1[Tq,1][EXIT[END]",
       {"no group at 0", "no command of T at 3, letter 5", "broken marker at 9, shows 11",
        "end at 14"}},
      {"[[Tf,1][END]", {"end at 7"}},  // the pair's "[" is not looked at again
  };
  for (const Case& c : cases) EXPECT_EQ(reports(c.script), c.reports) << c.script;
}

// A show of commands, pitfalls and text, on the software PC with its exact timing: with an
// observer watching its reading it shows every refresh and makes every machine call at the same
// time as without one.
TEST(ScriptObserver, AWatchedShowPlaysExactlyAsAnUnwatchedOne) {
  const std::string script =
      "[Tc,9]AB[Tf,3,4]A [Cs,1]AB,C]A [Tf3]AB,C]D [M,1][Sw,5]BA[Q1 [Tq,1]A [EXIT "
      "[Cc,0,5,9,0,1][Pc,5,63,0,0]AAB[Tv,12345]A[Tw,3]B[Tl,9][Tr,300]AB[Sb,0]A[Sb,1][Pr,0,256]"
      "[Tg,2,1,2,3,4,5,6,7,8]AB[Ti,1,100]A[Ts,1]ABAB[Tc,[END]A[END]";
  struct Run {
    std::vector<std::array<std::uint8_t, kPixelCount>> screens;
    std::vector<std::array<std::uint8_t, 768>> dacs;
    std::vector<std::string> calls;
    std::uint16_t read_index = 0;
  };
  const auto play = [&](ScriptObserver* observer) {
    Run run;
    PcShow s(script);
    s.show.script_reader.observer = observer;
    s.p.on_refresh = [&](std::uint64_t, const pc::VgaState& screen) {
      run.screens.push_back(screen.frame_buffer);
      run.dacs.push_back(screen.dac);
    };
    s.run([&] { s.frames(400); });
    for (const auto& call : s.p.calls)
      run.calls.push_back(call.name + " " + std::to_string(call.start) + "-" +
                          std::to_string(call.end));
    run.read_index = s.show.script_reader.read_index;
    return run;
  };
  ObserverLog log;
  const Run watched = play(&log);
  const Run unwatched = play(nullptr);
  EXPECT_GT(log.lines.size(), 50u);  // the observer was told of the commands all along
  ASSERT_GT(unwatched.screens.size(), 400u);
  EXPECT_EQ(watched.calls, unwatched.calls);
  EXPECT_EQ(watched.read_index, unwatched.read_index);
  ASSERT_EQ(watched.screens.size(), unwatched.screens.size());
  for (std::size_t i = 0; i < watched.screens.size(); ++i) {
    EXPECT_EQ(watched.screens[i], unwatched.screens[i]) << "refresh " << i;
    EXPECT_EQ(watched.dacs[i], unwatched.dacs[i]) << "refresh " << i;
  }
}

}  // namespace
}  // namespace mode13
