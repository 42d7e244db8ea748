// The scroll script as the scroller reads it: which characters are shown and which are taken by
// commands, the parameters' values, and scripts that break the format.

#include <gtest/gtest.h>

#include <string>

#include "script/command_processor.hpp"
#include "script/script_reader.hpp"
#include "support/show_fixture.hpp"

namespace mode13 {
namespace {

using testing::builtin_show;
using testing::MachineShow;
using testing::set_script;

// The characters that `count` character positions of the band show, taken as the scroller takes
// them; "|" stands for the end marker, after which reading starts again.
std::string shown(Show& show, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const ScriptChar next = process_commands(
        show.command_context(), next_script_char(show.script_reader, show.content.script));
    if (next.end) {
      out += '|';
      rewind_script(show.script_reader);
    } else {
      out += static_cast<char>(next.c);
    }
  }
  return out;
}

struct SyntaxCase {
  const char* script;
  const char* shown;  // as many positions as this string has characters
};

TEST(ScriptSyntax, CommandsTakeNoRoomAndMalformedOnesShowAsTheRulesSay) {
  const SyntaxCase cases[] = {
      {"[END]", "|||"},
      {"AB[END]CD", "AB|AB|"},           // nothing behind the marker is read
      {"x]y,z[END]", "x]y,z|"},          // "]" and "," outside a command are text
      {"[[Tf,1]A[END]", "[Tf,1]A|["},    // the pair's "[" is not looked at again
      {"[[[Tf,1]A[END]", "[A|"},         // a "[" pair, then Tf
      {"[Tf,1][Td,1]A[END]", "A|"},      // several commands before one character
      {"[Tf,1][END]X", "|||"},           // a command right before the marker
      {"A[END[Tf,1][END]", "A[Tf,1]|"},  // "[E" then "N", then "D", then "[" differs
      {"[Q1[END]", "Q1|"},               // Q is no group letter: the "[" is dropped
      {"[tf,1]A[END]", "tf,1]A|"},       // group letters are capitals only
      {"[Tq,1]A[END]", ",1]A|"},         // an unknown command letter drops both letters
      {"[TF,1]A[END]", ",1]A|"},         // command letters are small letters only
      {"[Tq[Tf,1]A[END]", "A|"},         // ... and a "[" after them starts a command
      {"[EXIT[END]", "XIT|"},
      {"[ENTER[END]", "TER|"},
      {"[EN[Tf,1][END]", "[Tf,1]|"},
      {"[TfX1]A[END]", "A|"},       // any separator
      {"[Tf1]AB,C]D[END]", "]D|"},  // no separator: the "1" takes its place
      {"[M,1]A[END]", "A|"},
      {"[M1]AB,C]D[END]", "]D|"},       // M's parameter is read from the "]" on
      {"[Cs,1]AB,CD]E[END]", "D]E|"},   // too few: "]" starts the next parameter
      {"[Tf,1,2]A[END]", "]A|"},        // too many: the "2" is dropped as the closing "]"
      {"[Tf,123456789]A[END]", "A|"},   // a long parameter is read to its end
      {"[Tf,]]A[END]", "A|"},           // "]" after "," is the parameter's first character
      {"[Cs,,5,6]A[END]", "A|"},        // so is a "," after ","
      {"[Tf,1][[END][END]", "[END]|"},  // a "[" pair right after a command
  };
  for (const SyntaxCase& c : cases) {
    MachineShow show;  // Tf asks the machine for its font
    set_script(show->content, c.script);
    EXPECT_EQ(shown(*show, static_cast<int>(std::string(c.shown).size())), c.shown) << c.script;
  }
}

// Every command reads exactly as many parameters as it takes: with that many the character
// right after its "]" is the next one shown.
TEST(ScriptSyntax, EveryCommandReadsItsNumberOfParameters) {
  struct Command {
    const char* letters;
    int params;
  };
  const Command commands[] = {
      {"Cc", 5}, {"Cs", 2}, {"Cd", 2}, {"Cf", 2}, {"Cl", 2}, {"M", 1},  {"Pc", 4}, {"Pr", 2},
      {"Tf", 1}, {"Td", 1}, {"Ts", 1}, {"Tc", 1}, {"Ti", 2}, {"Tw", 1}, {"Tl", 1}, {"Tr", 1},
      {"Tt", 1}, {"Tb", 1}, {"Tm", 8}, {"Tv", 1}, {"Sb", 1}, {"Sw", 1},
  };
  for (const Command& command : commands) {
    std::string script = std::string("[") + command.letters;
    for (int i = 0; i < command.params; ++i) script += ",7";
    script += "]A[END]";
    MachineShow show;  // Tf, Sb, M, Pc and Sw reach the machine
    set_script(show->content, script);
    EXPECT_EQ(shown(*show, 2), "A|") << script;
  }
}

// Tg reads its pattern and then as many colours as the pattern's ramp size (32, 32, 8, 8, 38,
// 38, 38, 38, 18); a pattern above 8 has no ramp size, and no colours are read for it.
TEST(ScriptSyntax, RampColoursReadAsManyColoursAsThePatternsRampSize) {
  const int sizes[] = {32, 32, 8, 8, 38, 38, 38, 38, 18, 0, 0};
  for (int p = 0; p <= 10; ++p) {
    std::string script = "[Tg," + std::to_string(p == 10 ? 9999 : p);
    for (int i = 0; i < sizes[p]; ++i) script += ",1";
    script += "]A[END]";
    auto show = builtin_show();
    set_script(show->content, script);
    EXPECT_EQ(shown(*show, 2), "A|") << p;
  }
}

TEST(ScriptSyntax, AParameterIsValuedByItsLeadingDigits) {
  struct ParamCase {
    const char* text;  // the parameter and what follows it
    std::uint16_t value;
    char next;         // the character read after the parameter
    const char* kept;  // the ParamBuffer's first bytes afterwards
  };
  const ParamCase cases[] = {
      {"12x,Z", 12, 'Z', "12x,"},
      {"x12]Z", 0, ']', "x12]"},  // a closing "]" is read again
      {"-5,Z", 0, 'Z', "-5,"},
      {" 5,Z", 0, 'Z', " 5,"},
      {"007]Z", 7, ']', "007]"},
      {"9999,Z", 9999, 'Z', "9999,"},
      {",5,Z", 0, 'Z', ",5,"},  // the first character is taken whatever it is
      {"]7]Z", 0, ']', "]7]"},
      {"123456789,Z", 1234, 'Z', "1234,"},  // the first four are kept, the rest dropped
      {"12345678]Z", 1234, ']', "1234]"},
      {"abcdefgh,Z", 0, 'Z', "abcd,"},
  };
  for (const ParamCase& c : cases) {
    auto show = builtin_show();
    set_script(show->content, c.text);
    show->script_reader.param_buffer.fill('9');  // what an earlier parameter left
    show->script_reader.reads_left = kScriptSize;
    EXPECT_EQ(read_param(show->script_reader, show->content.script), c.value) << c.text;
    EXPECT_EQ(static_cast<char>(next_script_char(show->script_reader, show->content.script)),
              c.next)
        << c.text;
    const std::string kept(c.kept);
    EXPECT_EQ(std::string(show->script_reader.param_buffer.begin(),
                          show->script_reader.param_buffer.begin() + kept.size()),
              kept)
        << c.text;
  }
}

TEST(ScriptSyntax, ParseDecimalStopsAtTheFirstNonDigitOrTheBuffersEnd) {
  EXPECT_EQ(parse_decimal({'4', '2', ']', '7', '7'}), 42);
  EXPECT_EQ(parse_decimal({',', '1', '2', '3', '4'}), 0);
  EXPECT_EQ(parse_decimal({'0', '0', '0', '9', ','}), 9);
  EXPECT_EQ(parse_decimal({'6', '5', '5', '3', '5'}), 65535);  // five digits fill the buffer
}

TEST(ScriptSyntax, FindLetterGivesThePositionOfTheFirstEqualLetter) {
  EXPECT_EQ(find_letter('C', "CMPTS"), 0u);
  EXPECT_EQ(find_letter('S', "CMPTS"), 4u);
  EXPECT_EQ(find_letter('v', "fdscigwlrtbmv"), 12u);
  EXPECT_EQ(find_letter('a', "abca"), 0u);
  EXPECT_FALSE(find_letter('c', "CMPTS"));
  EXPECT_FALSE(find_letter(0, "CMPTS"));  // the ending zero never matches
  EXPECT_FALSE(find_letter('x', ""));
  EXPECT_FALSE(find_letter(0xC3, "CMPTS"));
}

TEST(ScriptReader, ReadingStartsAtByteZeroAndARewindGoesBackThere) {
  auto show = builtin_show();
  set_script(show->content, "AB");
  EXPECT_EQ(show->script_reader.read_index, 0xFFFF);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), 'A');
  EXPECT_EQ(show->script_reader.read_index, 0);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), 'B');
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script),
            0);  // byte 0 is a character like any other
  rewind_script(show->script_reader);
  EXPECT_EQ(show->script_reader.read_index, 0xFFFF);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), 'A');
}

// A script without a reachable end marker: reading wraps to the area's first byte.
TEST(ScriptReader, AScriptWithoutItsEndMarkerWrapsInsideTheArea) {
  auto show = builtin_show();
  show->content.script.fill('x');
  show->content.script[0] = 'F';
  show->content.script[kScriptSize - 1] = 'L';
  for (std::size_t i = 0; i < kScriptSize - 1; ++i)
    next_script_char(show->script_reader, show->content.script);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), 'L');
  EXPECT_EQ(show->script_reader.read_index, kScriptSize - 1);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), 'F');
  EXPECT_EQ(show->script_reader.read_index, 0);

  // A "]" that ends a parameter at byte 0 after the wrap is read again from byte 0.
  show->content.script[kScriptSize - 1] = '5';
  show->content.script[0] = ']';
  show->script_reader.read_index = kScriptSize - 2;
  show->script_reader.reads_left = kScriptSize;
  EXPECT_EQ(read_param(show->script_reader, show->content.script), 5);
  EXPECT_EQ(next_script_char(show->script_reader, show->content.script), ']');
  EXPECT_EQ(show->script_reader.read_index, 0);
}

// Scripts that never come to a character to show nor to an end marker: the processor gives up
// after one area's worth of reads and shows a space; the next calls carry on from there.
TEST(ScriptReader, AScriptOfNothingButCommandsStillGivesACharacter) {
  const std::string loops[] = {
      "[M,1]",  // 1400 commands all the way round
      "[M",     // no "," or "]" anywhere: every parameter runs round the whole area
  };
  for (const std::string& unit : loops) {
    auto show = builtin_show();
    for (std::size_t i = 0; i < kScriptSize; ++i) show->content.script[i] = unit[i % unit.size()];
    EXPECT_EQ(shown(*show, 1), " ") << unit;
    EXPECT_EQ(shown(*show, 20).size(), 20u) << unit;
    EXPECT_LT(show->script_reader.read_index, kScriptSize) << unit;
  }
}

}  // namespace
}  // namespace mode13
