// The command table: what it says of each command is what the command's operation does (the
// number of parameters it reads, which of them keep only their low 8 bits), and the README's
// table of commands is the one the table gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "script/command_processor.hpp"
#include "script/command_tables.hpp"
#include "script/script_observer.hpp"
#include "script/script_reader.hpp"
#include "support/process.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

using testing::MachineShow;

// Counts the parameters the reader reads and notes where the command closed.
class ParamCounter final : public ScriptObserver {
 public:
  int params = 0;
  int closed = -1;

  void command_started(std::uint16_t, std::size_t, std::size_t, std::uint16_t) override {}
  void param_read(std::uint16_t, std::uint16_t, std::uint16_t) override { ++params; }
  void command_closed(std::uint16_t at) override { closed = at; }
  void unknown_group(std::uint16_t) override {}
  void unknown_command(std::uint16_t, std::size_t, std::uint16_t) override {}
  void broken_end_marker(std::uint16_t, std::uint16_t) override {}
  void end_marker(std::uint16_t) override {}
};

struct Listed {
  std::size_t group;
  std::size_t command;
  const CommandInfo& info;
  std::string name;
};

std::vector<Listed> every_command() {
  std::vector<Listed> all;
  for (std::size_t g = 0; g < kCommandGroupCount; ++g)
    for (std::size_t c = 0; c < kCommandVocabulary[g].commands.size(); ++c)
      all.push_back({g, c, kCommandVocabulary[g].commands[c], command_letters(g, c).data()});
  return all;
}

// Tg is given pattern 1 first: then it reads 1 + ramp_sizes[1] parameters.
constexpr std::uint16_t kTgPattern = 1;

std::size_t reads_of(const CommandInfo& info, const ShowContent& content) {
  return info.reads + (info.plus_ramp_size ? content.ramp_sizes[kTgPattern] : 0);
}

// "[Cc,1,1,1,1,1]": the command with `count` parameters, all "1" but parameter `changed`.
std::string command_text(const Listed& c, std::size_t count, std::size_t changed = ~0u,
                         const std::string& value = "1") {
  std::string text = "[" + c.name + ",";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += i == changed                      ? value
            : i == 0 && c.info.plus_ramp_size ? std::to_string(kTgPattern)
                                              : "1";
  }
  return text + "]";
}

// What carrying out `script`'s first command leaves: the content but its script, the ramp list,
// the tune player and every call it made of the machine; and apart, the font that the scroller
// then renders (its glyphs, their rows and top row in the cell, the shift width).
struct Outcome {
  std::vector<std::uint8_t> state;
  std::vector<std::string> calls;
  std::vector<std::uintptr_t> font;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome carry_out(const std::string& script, ParamCounter* counter = nullptr) {
  MachineShow show;
  testing::set_script(show->content, script + "x[END]");
  show->script_reader.observer = counter;
  const ScriptChar shown = process_commands(
      show->command_context(), next_script_char(show->script_reader, show->content.script));
  if (counter) {
    EXPECT_EQ(shown.c, 'x') << script << ": the character after the command";
  }
  Outcome out;
  show->content.script.fill(0);  // the script itself is not what the command changes
  const auto* content = reinterpret_cast<const std::uint8_t*>(&show->content);
  out.state.assign(content, content + sizeof(ShowContent));
  const RampList ramps = show->ramp_list();
  out.state.insert(out.state.end(), ramps.begin(), ramps.end());
  out.state.push_back(static_cast<std::uint8_t>(show->tune.note_index));
  out.calls = show.machine.log;
  const Scroller& scroller = show->scroller;
  out.font = {reinterpret_cast<std::uintptr_t>(scroller.glyph_source.data()),
              scroller.glyph_source.size(), scroller.shift_width, show->content.glyph_height,
              show->content.glyph_top};
  return out;
}

TEST(CommandTable, EachCommandReadsAsManyParametersAsTheTableSays) {
  for (const Listed& c : every_command()) {
    const std::size_t count = reads_of(c.info, testing::builtin_show()->content);
    const std::string script = command_text(c, count);
    ParamCounter counter;
    carry_out(script, &counter);
    EXPECT_EQ(counter.params, static_cast<int>(count)) << script;
    EXPECT_EQ(counter.closed, static_cast<int>(script.size()) - 1) << script << ": its \"]\"";
  }
}

// An 8-bit parameter of 257 acts as 1; a 16-bit one does not.
TEST(CommandTable, EightBitParametersKeepTheirLowEightBitsAndNoOthersDo) {
  for (const Listed& c : every_command()) {
    const std::size_t count = reads_of(c.info, testing::builtin_show()->content);
    const Outcome one = carry_out(command_text(c, count));
    for (std::size_t i = 0; i < count; ++i) {
      const std::string script = command_text(c, count, i, "257");
      if (c.info.param(i).bits == 8) {
        EXPECT_EQ(carry_out(script), one) << script;
      } else {
        EXPECT_EQ(c.info.param(i).bits, 16) << c.name;
        EXPECT_NE(carry_out(script), one) << script;
      }
    }
  }
}

// What the script check says of a value beyond what a parameter names is what the command's
// operation does with it: beyond the slots, the ramp patterns or the DAC's entries (as a 16-bit
// first entry) nothing changes, and neither does a count of 0; a DAC component keeps its low 6
// bits, a font number is taken modulo 8 and a Ts value past the table acts as the last one.
TEST(CommandTable, AValueBeyondWhatAParameterNamesActsAsTheCheckSays) {
  const Outcome nothing = carry_out("");
  std::set<ParamNames> seen;
  for (const Listed& c : every_command()) {
    const std::size_t count = reads_of(c.info, testing::builtin_show()->content);
    for (std::size_t i = 0; i < count; ++i) {
      const ParamInfo& p = c.info.param(i);
      const unsigned beyond = p.highest + 1u;
      const std::string script = command_text(c, count, i, std::to_string(beyond));
      const auto as = [&](unsigned value) {
        return carry_out(command_text(c, count, i, std::to_string(value)));
      };
      switch (p.names) {
        case ParamNames::cycle_slot:
        case ParamNames::ramp_pattern:
          EXPECT_EQ(carry_out(script), nothing) << script;
          break;
        case ParamNames::dac_entry:
          if (p.bits == 8) continue;  // every 8-bit value names an entry
          EXPECT_EQ(carry_out(script), nothing) << script;
          break;
        case ParamNames::dac_count:
          EXPECT_EQ(carry_out(command_text(c, count, i, "0")), nothing) << c.name << " count 0";
          break;
        case ParamNames::dac_component:
          EXPECT_EQ(carry_out(script), as(beyond & kDacComponentMask)) << script;
          break;
        case ParamNames::font:  // stored as given, rendered as font 0
          EXPECT_EQ(carry_out(script).font, as(beyond % kFontCount).font) << script;
          break;
        case ParamNames::speed_step:
          EXPECT_EQ(carry_out(script), as(p.highest)) << script;
          break;
        default:
          continue;
      }
      seen.insert(p.names);
    }
  }
  EXPECT_EQ(seen.size(), 7u) << "a command whose parameter names each of these kinds";
}

// The README's table of commands, as the command table gives it.

std::string range_text(const ParamInfo& p) {
  const unsigned top = p.bits == 8 ? 0xFF : kAnyValue;
  if (p.lowest == 0 && p.highest >= top) return "";
  return std::to_string(p.lowest) + "–" + std::to_string(p.highest);
}

std::string params_text(const CommandInfo& info) {
  std::vector<const ParamInfo*> named;
  for (const ParamInfo& p : info.params)
    if (!p.name.empty()) named.push_back(&p);
  std::string text;
  for (std::size_t i = 0; i < named.size(); ++i) {
    const ParamInfo& p = *named[i];
    const std::string param = std::string(p.name) + " (" + std::to_string(p.bits) + ")";
    const bool last = i + 1 == named.size();
    if (i > 0) text += ", ";
    if (last && info.plus_ramp_size)
      text += "then ramp_sizes[" + std::string(named[0]->name) + "] × " + param;
    else if (last && info.reads > named.size())
      text += std::to_string(info.reads - named.size() + 1) + " × " + param;
    else
      text += param;
  }
  return text;
}

// "red, green, blue 0–63": parameters next to each other with the same range share it.
std::string values_text(const CommandInfo& info) {
  std::string text;
  std::string names, range;
  const auto flush = [&] {
    if (range.empty()) return;
    text += (text.empty() ? "" : ", ") + names + " " + range;
  };
  for (const ParamInfo& p : info.params) {
    if (p.name.empty()) continue;
    const std::string r = range_text(p);
    if (!r.empty() && r == range) {
      names += ", " + std::string(p.name);
      continue;
    }
    flush();
    names = p.name;
    range = r;
  }
  flush();
  if (!info.limits.empty()) text += (text.empty() ? "" : "; ") + std::string(info.limits);
  return text.empty() ? "any" : text;
}

std::string readme_table() {
  std::string out = "The groups:";
  for (std::size_t g = 0; g < kCommandGroupCount; ++g)
    out += std::string(g == 0 ? " " : "; ") + "`" + kCommandVocabulary[g].letter + "` " +
           std::string(kCommandVocabulary[g].acts_on);
  out +=
      ".\nA parameter's width is 8 when the command keeps only its low 8 bits, 16 when it takes "
      "the whole value read (0–9999).\n\n";
  out += "| Command | Parameters, in the order read (width) | Meaningful values | What it does |\n";
  out += "|---|---|---|---|\n";
  for (const Listed& c : every_command())
    out += "| `" + c.name + "` | " + params_text(c.info) + " | " + values_text(c.info) + " | " +
           std::string(c.info.does) + " |\n";
  return out;
}

TEST(CommandTable, TheReadmeListsTheCommandsAsTheTableGivesThem) {
  const std::string readme = testing::read_file(MODE13_SOURCE_DIR "/README.md");
  const std::string begin = "<!-- commands: begin -->\n";
  const std::string end = "<!-- commands: end -->\n";
  const std::size_t from = readme.find(begin);
  const std::size_t to = readme.find(end);
  ASSERT_NE(from, std::string::npos) << "README.md has no " << begin;
  ASSERT_NE(to, std::string::npos) << "README.md has no " << end;
  const std::string listed = readme.substr(from + begin.size(), to - from - begin.size());
  EXPECT_EQ(listed, readme_table()) << "put this between the markers in README.md:\n"
                                    << readme_table();
}

}  // namespace
}  // namespace mode13
