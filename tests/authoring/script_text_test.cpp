// The scroll script from an author's text: the line-break rule, code page 437, the end marker and
// the area's size, and the text that unpack writes back.

#include <gtest/gtest.h>

#include <string>

#include "authoring/script/script_text.hpp"
#include "content/cp437.hpp"
#include "content/show_content.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {
namespace {

std::string bytes_of(std::string_view text, Diagnostics* diagnostics = nullptr) {
  Diagnostics own;
  ScriptBytes script;
  EXPECT_TRUE(script_from_text(text, "script.txt", script, diagnostics ? *diagnostics : own))
      << text;
  return std::string(script.bytes.begin(), script.bytes.end());
}

TEST(ScriptText, LineBreaksFollowTheRule) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"Hello\nworld\n", "Hello world[END]"},
      {"Hello\nworld", "Hello world[END]"},        // no final line break
      {"Hello\r\nworld\r\n", "Hello world[END]"},  // Windows line ends
      {"A\n\nB\n", "A  B[END]"},                   // an empty line is one more space
      {"  two  spaces  \nkept\n", "  two  spaces   kept[END]"},
      {"[Tc,5]\nHello\n", "[Tc,5]Hello[END]"},  // a command line adds only its commands
      {"Hello\n[Tc,5]\nworld\n", "Hello [Tc,5]world[END]"},
      {"Hello\n  [Tc,5][Tf,1]\t\nworld\n", "Hello [Tc,5][Tf,1]world[END]"},
      {"Hello\n[Tc,5] [Tf,1]\nworld\n", "Hello [Tc,5] [Tf,1] world[END]"},  // a space: text
      {"Hello [Tc,5]\nworld\n", "Hello [Tc,5] world[END]"},  // commands within text stay text
      {"[[Tc,5]\nx\n", "[[Tc,5] x[END]"},                    // "[[" shows a "[": not a command
      {"[tc,5]\nx\n", "[tc,5] x[END]"},                      // commands begin with a capital letter
      {"Hello\n[END]\n", "Hello[END]"},                      // the marker is not added twice
      {"Hi[END]more\n", "Hi[END]more"},
      {"\xEF\xBB\xBFHi\n", "Hi[END]"},  // a byte-order mark is dropped
      {"", "[END]"},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes_of(c.text), c.bytes) << c.text;
}

TEST(ScriptText, EveryCodePage437CharacterReachesItsByte) {
  // All 256 characters, 32 to a line so that the line breaks add spaces between them.
  std::string text, expected;
  for (int b = 0; b < 256; ++b) {
    append_utf8(text, cp437_to_unicode[b]);
    expected += static_cast<char>(b);
    if (b % 32 == 31) {
      text += '\n';
      if (b != 255) expected += ' ';
    }
  }
  expected += "[END]";
  EXPECT_EQ(bytes_of(text), expected);

  // And every byte string of them comes back from the text unpack writes.
  std::vector<std::uint8_t> all(256);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<std::uint8_t>(b);
  const std::string back = script_to_text(all, 72);
  EXPECT_EQ(bytes_of(back), std::string(all.begin(), all.end()) + "[END]");
}

TEST(ScriptText, BoxDrawingAndSymbolsAreCodePage437) {
  EXPECT_EQ(bytes_of("\xE2\x98\xBA\xE2\x99\xAA\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x94\x82"
                     "\xE2\x94\xA4\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n"),  // ☺♪░▒▓│┤╔═╗
            "\x01\x0D\xB0\xB1\xB2\xB3\xB4\xC9\xCD\xBB[END]");
}

TEST(ScriptText, CharactersWithoutACodePage437FormAreErrorsAtTheirPlace) {
  struct Case {
    const char* text;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      {"ok\nprice 5\xE2\x82\xAC\n", 2, 8, "'\xE2\x82\xAC' (U+20AC) has no code page 437 form"},
      {"a\tb\n", 1, 2, "U+0009 has no code page 437 form"},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\n", 1, 5, "(U+1F600) has no code page 437 form"},
      {"fine\nbad \xFF byte\n", 2, 5, "invalid UTF-8"},
      {"cut \xE2\x82", 1, 5, "invalid UTF-8"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    ScriptBytes script;
    EXPECT_FALSE(script_from_text(c.text, "s.txt", script, diagnostics)) << c.text;
    ASSERT_EQ(diagnostics.error_count(), 1) << c.text;
    const Diagnostic& d = diagnostics.all()[0];
    EXPECT_EQ(d.place.line, c.line) << c.text;
    EXPECT_EQ(d.place.column, c.column) << c.text;
    EXPECT_NE(d.message.find(c.message), std::string::npos) << d.message;
  }
}

TEST(ScriptText, TheAreaHolds7000BytesWithTheMarker) {
  Diagnostics fits;
  EXPECT_EQ(bytes_of(std::string(6995, 'x'), &fits).size(), kScriptSize);

  struct Case {
    std::string text;
    int column;
    const char* message;
  };
  const Case cases[] = {
      {std::string(6996, 'x'), 6997, "no room left for the end marker"},
      {std::string(7001, 'x') + "[END]", 7001, "needs 7006 bytes"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    ScriptBytes script;
    EXPECT_FALSE(script_from_text(c.text, "s.txt", script, diagnostics));
    ASSERT_EQ(diagnostics.error_count(), 1);
    EXPECT_EQ(diagnostics.all()[0].place.column, c.column);
    EXPECT_NE(diagnostics.all()[0].message.find(c.message), std::string::npos)
        << diagnostics.all()[0].message;
  }
}

TEST(ScriptText, TheEndMarkerIsTheOneTheReaderTakes) {
  const auto at = [](std::string_view s) {
    return find_end_marker({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  EXPECT_EQ(at("ab[END]"), 2u);
  EXPECT_EQ(at("[[END]"), std::nullopt);  // "[[" shows a "[", then END] is text
  EXPECT_EQ(at("[[[END]"), 2u);           // "[[" then the marker
  EXPECT_EQ(at("[[END][END]"), 6u);
  EXPECT_EQ(at("[EN]"), std::nullopt);
  // A script whose only "[END]" follows "[[" gets a real marker added.
  EXPECT_EQ(bytes_of("[[END]\n"), "[[END][END]");
}

TEST(ScriptText, UnpackedTextGivesTheSameBytes) {
  const std::string long_text =
      "Greetings to everyone in the scene! [Tc,12]This line is long enough to be wrapped at "
      "one of its spaces, [Tf,1] [Td,1] twice or more, and every wrap turns back into the "
      "space it replaced.  Two spaces stay.[END]";
  const std::string cases[] = {
      long_text,
      "[END]",
      "[Tc,5][END]",
      "x [Tc,5] [Tf,1] y [Tc,5] [Tf,1] z" + std::string(80, 'w') + " [Tc,5] [Tf,1][END]",
      // Commands alone on the line with blanks around them: the blanks stand on lines of their
      // own, since a command-only line keeps none.
      " [END]",
      "   [END]",
      "[END]  ",
      " [Tc,1][END] ",
      "  [Tc,1][Tf,2][END]   ",
  };
  for (const std::string& bytes : cases) {
    const std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
    const std::string text = script_to_text(v, 40);
    EXPECT_EQ(bytes_of(text), bytes) << text;
  }
  EXPECT_NE(
      script_to_text(std::vector<std::uint8_t>(long_text.begin(), long_text.end()), 40).find('\n'),
      long_text.size());  // it was wrapped
}

TEST(ScriptText, EachByteRemembersItsPlace) {
  Diagnostics diagnostics;
  ScriptBytes script;
  ASSERT_TRUE(
      script_from_text("ab\n  [Tc,1]\n\xE2\x99\xAA"
                       "c\n",
                       "s.txt", script, diagnostics));
  ASSERT_EQ(std::string(script.bytes.begin(), script.bytes.end()),
            "ab [Tc,1]\x0D"
            "c[END]");
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {2, 5},
                                                     {2, 6}, {2, 7}, {2, 8}, {3, 1}, {3, 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.from[i].line, expected[i].first) << i;
    EXPECT_EQ(script.from[i].column, expected[i].second) << i;
  }
  EXPECT_TRUE(script.end_marker_added);
}

}  // namespace
}  // namespace mode13::authoring
