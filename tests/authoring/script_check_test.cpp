// The script's pitfalls as mode13 check reports them: every malformed command, value and marker
// read exactly as the show reads it, at the place in script.txt that it comes from.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "authoring/folder/show_folder.hpp"
#include "support/process.hpp"

namespace mode13::authoring {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Writes small scripts into temporary show folders, loads them and holds the diagnostics to an
// expected severity, place and wording. check() does the loading and gives the diagnostics in file
// order, and listed() turns them into text for failure messages. One table holds scripts with
// mistakes, another holds scripts that must give no diagnostic. The last test runs the mode13
// program itself and reads its exit status and error output, so it covers the printed form too.
struct Expected {
  Severity severity;
  // Both count from 1: in "Hi\n[Cs,1]AB,CD]E\n" the first "]" is the sixth character of the second
  // line, so its place is 2, 6.
  int line, column;
  const char* message;  // a part of the message and its note
};

// The diagnostics of a folder whose script.txt is `script`; `toml` follows the script's name in
// show.toml.
std::vector<Diagnostic> check(const std::string& script, const std::string& toml = "") {
  TempDir dir;
  // `toml` follows a top-level key, so other top-level keys in it must come before any table
  // header. It must not give script again, since TOML refuses a key set twice.
  testing::write_file(dir / "show.toml", "script = \"script.txt\"\n" + toml);
  testing::write_file(dir / "script.txt", script);
  auto content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  // The result is not looked at: errors make the load fail and warnings do not, and the
  // diagnostics show which there were.
  load_show_folder(dir.path(), *content, diagnostics);
  return diagnostics.in_file_order();
}

std::string listed(const std::vector<Diagnostic>& all) {
  std::string out;
  for (const Diagnostic& d : all) out += Diagnostics::one_line(d) + "\n";
  return out;
}

struct PitfallCase {
  std::string script;
  std::vector<Expected> expected;  // all of the script's diagnostics, in file order
  std::string toml = "";
};

// The script's diagnostics are exactly those expected, each at its place in script.txt.
void expect_diagnostics(const PitfallCase& c) {
  const auto all = check(c.script, c.toml);
  ASSERT_EQ(all.size(), c.expected.size()) << c.script << listed(all);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Diagnostic& d = all[i];
    const Expected& e = c.expected[i];
    EXPECT_EQ(d.severity, e.severity) << c.script << listed(all);
    EXPECT_EQ(d.place.line, e.line) << c.script << listed(all);
    EXPECT_EQ(d.place.column, e.column) << c.script << listed(all);
    EXPECT_NE(Diagnostics::one_line(d).find(e.message), std::string::npos)
        << c.script << listed(all);
    EXPECT_EQ(fs::path(d.place.file).filename(), "script.txt");
  }
}

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

TEST(ScriptCheck, EveryPitfallIsReportedInTheShowsTermsAtItsPlace) {
  // Font 1's selector patched to 0: a font without glyphs.
  const std::string font_1_custom = "[[patch]]\noffset = 81869\nbytes = \"0000\"\n";
  const PitfallCase cases[] = {
      // Parameter counts.
      {"Hi\n[Cs,1]AB,CD]E\n",
       {{E, 2, 6,
         "Cs reads 2 parameters, but 1 is given: the show takes this \"]\" as the start of "
         "parameter 2 and swallows \"]AB,C\" as the rest of the command"}}},
      {"[Tf,]]A\n", {{E, 1, 5, "Tf reads 1 parameter, but none is given: the show takes this"}}},
      {"x [Tc]AB,C]D\n",
       {{E, 1, 6,
         "Tc reads 1 parameter, but none is given: the show takes this \"]\" as the separator "
         "and swallows \"AB,C\" as the command's parameters"}}},
      {"[Tg,2,1,2,3]x,y,z,w,v]A\n",
       {{E, 1, 12,
         "Tg with pattern 2 reads 9 parameters, the pattern and 8 colours, but 4 are given"}}},
      {"[Tf,1,2]A\n",
       {{E, 1, 7,
         "Tf reads 1 parameter, and more are given: the show consumes the \",\" after parameter "
         "1, drops this \"2\" as the command's closing character and shows \"]\" as text"}}},
      {"[Cs,1,2,3,4]A\n", {{E, 1, 9, "shows \",4]\" as text"}}},
      // The separator.
      {"[Tf3]AB,C]D\n",
       {{E, 1, 4,
         "no separator after Tf: the show takes this \"3\" as the separator, reads the parameters "
         "from the character after it, and swallows \"]AB,C\""}}},
      {"[M1]x]\n", {{E, 1, 3, "no separator after M: the show takes this \"1\" as the separator"}}},
      {"[Cs12,5]\n", {{E, 1, 4, "and reads parameter 1 as \"2\", value 2"}}},
      // The characters of a parameter.
      {"[Sw,12345]x\n",
       {{E, 1, 9,
         "parameter 1 of Sw, \"12345\", has more than four characters: the show keeps \"1234\" "
         "and drops the rest, so Sw takes 1234"}}},
      {"[Tc,12x]\n",
       {{W, 1, 7, "parameter 1 of Tc, \"12x\", has text after its digits: the show takes 12"}}},
      {"[Tc,x12]\n", {{W, 1, 5, "\"x12\", does not start with a digit: the show takes 0"}}},
      {"[Tc, 5]\n", {{W, 1, 5, "does not start with a digit"}}},
      {"[Cs,,5,6]\n", {{W, 1, 5, "parameter 1 of Cs, \",5\", does not start with a digit"}}},
      // Values outside their meaningful ranges, and what the show does with them.
      {"[Cs,16,1]\n",
       {{E, 1, 5, "Cs slot 16: the show reads the command's parameters and changes no slot"}}},
      {"[Cc,99,1,2,3,4]\n", {{E, 1, 5, "Cc slot 99"}}},
      {"[Ti,9,1]\n", {{E, 1, 5, "Ti pattern 9: there is no such ramp pattern"}}},
      {"[Tg,10]\n",
       {{E, 1, 5, "Tg pattern 10: there is no such ramp pattern, so the show reads no colours"}}},
      {"[Tf,9]\n", {{E, 1, 5, "Tf 9: the show takes the font number modulo 8, font 1"}}},
      {"[Tf,264]\n",
       {{E, 1, 5, "Tf 264 (its low 8 bits, 8): the show takes the font number modulo 8, font 0"}}},
      {"[Tf,1]\n", {{E, 1, 5, "font 1 has no glyphs: its selector is 0"}}, font_1_custom},
      {"[Ts,4]\n", {{E, 1, 5, "Ts 4: the show takes it as Ts 3, 8 pixels per frame"}}},
      {"[Pc,1,64,0,0]\n", {{E, 1, 7, "Pc red 64: the DAC keeps the low 6 bits, 0"}}},
      {"[Pr,5,0]\n", {{E, 1, 7, "Pr count 0: no entry is loaded"}}},
      {"[Pr,300,1]\n", {{E, 1, 5, "Pr first 300: there is no such DAC entry"}}},
      {"[Pr,200,100]\n",
       {{E, 1, 9, "Pr 200,100 reaches past entry 255: the show loads 56 entries, 200-255"}}},
      {"[Tb,168]\n", {{E, 1, 5, "Tb 168: the band turns at row 167"}}},
      {"[Tl,200][Tr,100]x\n",
       {{E, 1, 13,
         "the text shows between clip_left 200 and clip_right 100, so the band shows no text"}}},
      // The settings of one round of the script stand when it starts again: the second time
      // round Tr 100 meets the clip_left 200 that Tl left, and Tv 20 the 16-row font 2.
      {"[Tr,100]x[Tl,200][Tr,300]x\n",
       {{E, 1, 5, "the text shows between clip_left 200 and clip_right 100"}}},
      {"[Tv,20]x[Tf,2]x\n",
       {{E, 1, 5, "Tv 20 puts the glyph's 16 rows"}},
       "[scroller]\nfont = 0\ndouble_height = false\n"},
      {"[Tr,321]x\n",
       {{E, 1, 5, "clip_right 321 lies past the screen's 320 columns: the show takes it as 320"}}},
      {"[Td,0][Tf,2][Tv,17]x\n",
       {{E, 1, 17, "Tv 17 puts the glyph's 16 rows at cell rows 17-32: the show cuts the glyph"}}},
      {"[Tc,300]x\n", {{W, 1, 5, "Tc takes the low 8 bits of its colour: 300 gives 44"}}},
      {"[M,258]x\n", {{W, 1, 4, "M takes the low 8 bits of its value: 258 gives 2"}}},
      // Letters and markers.
      {"a [Q1 b\n",
       {{E, 1, 3,
         "\"Q\" names no command group: the show drops the \"[\" and shows \"Q\" and the text "
         "after it"}}},
      {"[Tq,1]A\n",
       {{E, 1, 3, "T has no command \"q\": the show drops \"[Tq\" and shows \",1]\" as text"}}},
      {"[TF,1]A\n", {{E, 1, 3, "written in small letters"}}},
      {"Press [EXIT\n",
       {{E, 1, 7,
         "the show takes \"[E\" for the start of the end marker [END]: it drops \"[E\" and "
         "shows the text from \"X\" on"}}},
      {"[EN[Tf,1]x\n",
       {{E, 1, 1, "and shows the \"[\" after it as text, so that this \"[\" starts nothing"}}},
      {"A [Tc,[END]]B\n[END]\n",
       {{E, 1, 7,
         "this [END] is not read as the end marker: the show reads it as part of parameter 1 of "
         "Tc (line 1, column 3); the script ends at the [END] at line 2, column 1 instead"}}},
      {"A [Tf,1,[END]\n",
       {{E, 1, 9, "Tf reads 1 parameter, and more are given"},
        {E, 1, 9,
         "this [END] is not read as the end marker: the show drops its \"[\" as the closing "
         "character of Tf"},
        {E, 1, 13, "the show never reaches an end marker"}}},
      {"A [T[END]\n",
       {{E, 1, 5, "T has no command \"[\""},
        {E, 1, 5, "the show takes its \"[\" for a command letter after \"[T\""},
        {E, 1, 9, "the show never reaches an end marker"}}},
      {"Hello [Tc,5\n",
       {{E, 1, 12,
         "the end marker [END] added after the text is not read as one: the show reads it as "
         "part of parameter 1 of Tc"},
        {E, 1, 12, "the show never reaches an end marker"}}},
      {"Hi[END]more\n", {{W, 1, 8, "the text after the end marker [END] is never shown"}}},
      // A lone "[" at the end pairs with the marker's own.
      {"Hello [\n",
       {{E, 1, 7,
         "this \"[\" and the \"[\" of the end marker [END] added after the text make a \"[[\", "
         "which shows a \"[\": the show never reaches an end marker"}}},
  };
  for (const PitfallCase& c : cases) expect_diagnostics(c);
}

// One pass reports everything: a character that has no byte stands as a placeholder, so that the
// commands around it are still read, and shows as itself in the messages; a swallowed stretch
// of text says how long it is and which commands go with it.
TEST(ScriptCheck, EveryProblemIsReportedInOnePass) {
  const PitfallCase cases[] = {
      {"price 5\xE2\x82\xAC [Tq,1]\n[Tf,9]\n",
       {{E, 1, 8, "'\xE2\x82\xAC' (U+20AC) has no code page 437 form"},
        {E, 1, 12, "T has no command \"q\""},
        {E, 2, 5, "Tf 9: the show takes the font number modulo 8"}}},
      {"bad \xFF byte [Q\n",
       {{E, 1, 5, "invalid UTF-8"}, {E, 1, 12, "\"Q\" names no command group"}}},
      // The placeholder is a character of its own in a parameter, shown as written.
      {"[Tc,1\xE2\x82\xAC]x\n",
       {{E, 1, 6, "'\xE2\x82\xAC' (U+20AC) has no code page 437 form"},
        {W, 1, 6, "parameter 1 of Tc, \"1\xE2\x82\xAC\", has text after its digits"}}},
      {"\xE2\x82\xAC[Tc]A,B]\n",
       {{E, 1, 1, "has no code page 437 form"},
        {E, 1, 5, "swallows \"A,B\" as the command's parameters (a command"}}},
      // A long stretch: its length and end, and the command swallowed with it.
      {"Hello [Ts] wonderful world of the scroller text that goes on\n[Tq,1]\nmore\n",
       {{E, 1, 10,
         "Ts reads 1 parameter, but none is given: the show takes this \"]\" as the separator "
         "and swallows \" wonderful world of the ...\" (56 characters, to line 2, column 5) as "
         "the command's parameters; the command \"[Tq,1]\" at line 2, column 1 is swallowed "
         "with it (a command is written [Ts,...])"}}},
      {"A [Cs,1]x [Tf 2 [Tc 3 y [Tl 4 [Tr 5 z]w\n",
       {{E, 1, 8,
         "Cs reads 2 parameters, but 1 is given: the show takes this \"]\" as the start of "
         "parameter 2 and swallows \"]x [Tf 2 [Tc 3 y [Tl 4 [...\" (31 characters, to line 1, "
         "column 38) as the rest of the command; the commands \"[Tf 2 \" at line 1, column 11, "
         "\"[Tc 3 y \" at line 1, column 17, \"[Tl 4 \" at line 1, column 25 and 1 more are "
         "swallowed with it"}}},
      // "[[" shows a "[": no command is swallowed there.
      {"[Tc]A [[Tf,1] B,x]\n",
       {{E, 1, 4, "swallows \"A [[Tf,1\" as the command's parameters (a command"}}},
  };
  for (const PitfallCase& c : cases) expect_diagnostics(c);
}

// These scripts look odd or stand at a limit, and a check that became too strict would fail here.
// Tb 167 passes where 168 is an error, Tr 320 where 321 is, and Pr 0,256 loads exactly the entries
// 0 to 255.
TEST(ScriptCheck, ScriptsTheShowReadsAsWrittenGiveNoDiagnostic) {
  // Makes a Tg with the pattern and that many colours: (4, 38) gives 39 parameters. One more or
  // one fewer would be reported.
  const auto tg_with_colours = [](int pattern, int colours) {
    std::string out = "[Tg," + std::to_string(pattern);
    for (int i = 0; i < colours; ++i) out += ",1";
    return out + "]x\n";
  };
  // "[Tf,1,]" passes because the character dropped after the second "," is the "]" itself. In
  // "[[[END]" the first two brackets show a "[" and the third starts the marker. Between Tl 200
  // and Tr 300 the clip edges are crossed, but no text is shown there.
  const std::string scripts[] = {
      "[Tc,14][Tf,3][Ts,1][Td,1]Hello [Cc,0,160,175,0,1][Cs,1,2][Cd,1,2][Cf,1,3][Cl,1,4][M,1]"
      "[Pc,1,2,3,63][Pr,0,256][Ti,1,100][Tg,2,1,2,3,4,5,6,7,8][Tw,3][Tl,0][Tr,320][Tt,10]"
      "[Tb,167][Tm,1,2,3,4,5,6,7,999][Tv,0][Sb,1][Sw,9999][M,2] [[x] y, z\n[END]\n",
      "no commands at all\n",
      "[TfX1] any separator\n",
      "[Tf,1,] a \",\" before the \"]\"\n",
      "x [[END] shows as text [[[END]\n",
      "[Tl,0][Tr,100]x[Tl,200][Tr,300]x\n",  // crossed only between two commands
      "[Tv,17][Tf,2]x\n",                    // Tf puts the glyph back into its cell
      tg_with_colours(4, 38),                // pattern 4 reads 38 colours
      tg_with_colours(8, 18),
  };
  for (const std::string& script : scripts) {
    const auto all = check(script);
    EXPECT_TRUE(all.empty()) << script << "\n" << listed(all);
  }
}

// The pitfalls come with the folder's other settings as the show starts with them: a ramp size
// patched to 2 makes Tg with that pattern read 3 parameters.
TEST(ScriptCheck, TheShowsOwnSettingsDecideHowCommandsRead) {
  // The patch must be in the content before the script is checked. With the size at 2,
  // "[Tg,0,5,6]" is complete with 3 parameters, and the 7 in the next script is one too many.
  const std::string ramp_size_0_is_2 = "[[patch]]\noffset = 104667\nbytes = \"02\"\n";
  EXPECT_TRUE(check("[Tg,0,5,6]x\n", ramp_size_0_is_2).empty());
  const auto all = check("[Tg,0,5,6,7]x\n", ramp_size_0_is_2);
  ASSERT_EQ(all.size(), 1u) << listed(all);
  EXPECT_NE(all[0].message.find("Tg with pattern 0 reads 3 parameters, the pattern and 2 colours, "
                                "and more are given"),
            std::string::npos)
      << listed(all);
}

// A script of nothing but mistakes lists as many as a file's errors are listed, each line cut
// around its caret.
TEST(ScriptCheck, AFloodOfMistakesIsListedOnlyInPart) {
  // 3490 times two characters are 6980 bytes, and the added [END] makes 6985. That fits the script
  // area's 7000, so no error about the size joins in.
  std::string flood;
  // The n-th "[Q" starts at column 2n - 1, so the 30th is at 59. The cut line below begins at
  // flood's index 8, which is column 9, and 59 - 9 = 50 characters precede the caret after the
  // dots.
  for (int i = 0; i < 3490; ++i) flood += "[Q";
  TempDir dir;
  testing::write_file(dir / "show.toml", "script = \"script.txt\"\n");
  testing::write_file(dir / "script.txt", flood);
  auto content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  load_show_folder(dir.path(), *content, diagnostics);
  const auto all = diagnostics.in_file_order();
  // The 50 listed errors and one closing entry, which says that more follow, make 51.
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kMostListedPerFile) + 1) << listed(all);
  EXPECT_NE(
      all.back().message.find("more errors follow in this file; only the first 50 are listed"),
      std::string::npos);
  std::string printed;
  for (const Diagnostic& d : all) printed += diagnostics.with_caret(d);
  // Fifty copies of the uncut line would take 50 * 6980 = 349,000 bytes, so the bound holds only
  // if lines are cut.
  EXPECT_LT(printed.size(), 40'000u);
  // The 30th "[Q" stands at column 59: the line is shown as 100 characters with the caret at the
  // 51st, and "..." where it is cut.
  EXPECT_NE(diagnostics.with_caret(all[29]).find("\n  ..." + flood.substr(8, 100) + "...\n  " +
                                                 std::string(3 + 50, ' ') + "^\n"),
            std::string::npos)
      << diagnostics.with_caret(all[29]);
}

// With allow_out_of_range the script's errors are warnings, so that the content as it stands
// builds.
TEST(ScriptCheck, AllowOutOfRangeMakesTheScriptsErrorsWarnings) {
  const auto all = check("[Tf,1,2]A [Q\n", "allow_out_of_range = true\n");
  ASSERT_EQ(all.size(), 2u) << listed(all);
  for (const Diagnostic& d : all) EXPECT_EQ(d.severity, Severity::warning) << listed(all);
}

// The end to end run: mode13 check names every pitfall of one script, with the line and a caret,
// and ends with status 1; warnings alone leave it 0.
TEST(ScriptCheck, ModeCheckNamesEveryPitfallOfAScript) {
  // The build has to define MODE13_BIN_DIR as a string literal, since it is joined to "/mode13" by
  // standing next to it.
  const std::string mode13 = MODE13_BIN_DIR "/mode13";
  TempDir dir;
  fs::create_directories(dir / "f");
  testing::write_file(dir / "f/show.toml", "script = \"s.txt\"\n");
  testing::write_file(dir / "f/s.txt",
                      "[Tc,14]Welcome\n"               // 1: clean
                      "[Cs,1]too few,x]\n"             // 2
                      "[Tf,1,2]too many\n"             // 3
                      "[Tf3]no separator]\n"           // 4
                      "[Sw,12345]long\n"               // 5
                      "[Tc,12x]trailing [Tc,x1]\n"     // 6
                      "[Cs,16,1][Ti,9,1][Tf,9]x\n"     // 7
                      "[Ts,4][Pc,1,64,0,0][Pr,0,0]\n"  // 8
                      "[Tl,300][Tr,200][Tb,170]x\n"    // 9
                      "[Td,0][Tf,2][Tv,20]x\n"         // 10
                      "[Q [Tq,1] [EXIT\n"              // 11
                      "[Tc,[END]\n"                    // 12
                      "end [END]\n");                  // 13
  const testing::ProcessResult r = testing::run_process(mode13, {"check", dir / "f"});
  EXPECT_EQ(r.status, 1);
  const std::string f = dir / "f/s.txt:";
  // There are 19 entries, 17 errors and 2 warnings, which is also the total checked below. Tv 20
  // reaches cell row 20 + 16 - 1 = 35.
  const char* expected[] = {
      "2:6: error: Cs reads 2 parameters, but 1 is given",
      "3:7: error: Tf reads 1 parameter, and more are given",
      "4:4: error: no separator after Tf",
      "5:9: error: parameter 1 of Sw, \"12345\", has more than four characters",
      "6:7: warning: parameter 1 of Tc, \"12x\", has text after its digits",
      "6:22: warning: parameter 1 of Tc, \"x1\", does not start with a digit",
      "7:5: error: Cs slot 16",
      "7:14: error: Ti pattern 9",
      "7:22: error: Tf 9",
      "8:5: error: Ts 4",
      "8:13: error: Pc red 64",
      "8:26: error: Pr count 0",
      "9:13: error: the text shows between clip_left 300 and clip_right 200",
      "9:21: error: Tb 170",
      "10:17: error: Tv 20 puts the glyph's 16 rows at cell rows 20-35",
      "11:1: error: \"Q\" names no command group",
      "11:6: error: T has no command \"q\"",
      "11:11: error: the show takes \"[E\" for the start of the end marker [END]",
      "12:5: error: this [END] is not read as the end marker",
  };
  // This tests presence and not order; together with the totals below it rules out further
  // diagnostics.
  for (const char* e : expected)
    EXPECT_NE(r.err.find(f + e), std::string::npos) << e << "\n" << r.err;
  // Source line and caret are both indented by two spaces. Column 7 puts six more before the
  // caret, which then stands under the 2.
  EXPECT_NE(r.err.find("\n  [Tf,1,2]too many\n        ^\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": 17 errors, 2 warnings\n"), std::string::npos) << r.err;

  testing::write_file(dir / "f/s.txt", "[Tc,12x]only a warning\n");
  const testing::ProcessResult warned = testing::run_process(mode13, {"check", dir / "f"});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_NE(warned.err.find("0 errors, 1 warning"), std::string::npos) << warned.err;
}

}  // namespace
}  // namespace mode13::authoring
