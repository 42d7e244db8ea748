// What the authoring tools print about a file: every error counted, a bounded number listed for
// each file, and each line shown cut around its caret, as text a terminal can show.

#include <gtest/gtest.h>

#include <string>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {
namespace {

TEST(Diagnostics, EachFileListsABoundedNumberAndSaysThatMoreFollow) {
  Diagnostics d;
  for (int i = 0; i < 200; ++i) {
    d.error({"a.mml", 1, i + 1}, "bad");
    d.warning({"a.mml", 2, i + 1}, "odd");
  }
  d.error({"b.txt", 1, 1}, "bad too");
  EXPECT_EQ(d.error_count(), 201);  // all of them count
  EXPECT_EQ(d.warning_count(), 200);
  EXPECT_TRUE(d.file_full("a.mml"));
  EXPECT_FALSE(d.file_full("b.txt"));
  const auto all = d.in_file_order();
  ASSERT_EQ(all.size(), 2u * (kMostListedPerFile + 1) + 1);
  EXPECT_EQ(all[kMostListedPerFile].message,
            "more errors follow in this file; only the first 50 are listed");
  EXPECT_EQ(all[2 * kMostListedPerFile + 1].message,
            "more warnings follow in this file; only the first 50 are listed");
  EXPECT_EQ(all.back().place.file, "b.txt");
}

TEST(Diagnostics, AMessageQuotingALongValueKeepsItsStartAndEnd) {
  const std::string value(5000, 'a');
  const std::string accents = "\xC3\xA9\xC3\xA9\xC3\xA9";  // two-byte characters across the cut
  Diagnostics d;
  d.error({"f", 1, 1}, "name \"" + value + "\" is not one of its names", "note " + value);
  d.warning({"f", 2, 1}, std::string(kMostMessageBytes - 4 - 3 - 100 + 1, 'x') + accents + value);
  d.error({"f", 3, 1}, std::string(kMostMessageBytes, 'y'));
  const auto& all = d.all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_LE(all[0].message.size(), kMostMessageBytes);
  EXPECT_EQ(all[0].message.substr(0, 7), "name \"a");
  const std::string end = "aa\" is not one of its names";
  EXPECT_EQ(all[0].message.substr(all[0].message.size() - end.size()), end);
  EXPECT_NE(all[0].message.find("a...a"), std::string::npos);
  EXPECT_LE(all[0].note.size(), kMostMessageBytes);
  EXPECT_EQ(all[0].note.substr(0, 6), "note a");
  // The cut falls between characters, never inside one.
  const std::string& cut = all[1].message;
  const std::size_t dots = cut.find("...");
  ASSERT_NE(dots, std::string::npos);
  EXPECT_EQ(cut.substr(dots - 2, 2), "\xC3\xA9");
  EXPECT_EQ(all[2].message, std::string(kMostMessageBytes, 'y'));  // a message that fits stays
}

TEST(Diagnostics, ALongLineIsCutAroundItsCaret) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('a' + i % 26);
  Diagnostics d;
  d.keep_text("f", "first\n" + line + "\n");
  struct Case {
    int column;
    std::string shown;  // the line as shown, then the caret's line
  };
  const Case cases[] = {
      {3, line.substr(0, 100) + "...\n    ^"},
      {150, "..." + line.substr(99, 100) + "...\n  " + std::string(3 + 50, ' ') + "^"},
      {300, "..." + line.substr(200) + "\n  " + std::string(3 + 99, ' ') + "^"},
  };
  for (const Case& c : cases) {
    const Diagnostic diagnostic{Severity::error, {"f", 2, c.column}, "here", ""};
    EXPECT_EQ(d.with_caret(diagnostic),
              "f:2:" + std::to_string(c.column) + ": error: here\n  " + c.shown + "\n")
        << c.column;
  }
}

TEST(Diagnostics, WhatATerminalCannotShowStandsAsAReplacementCharacter) {
  Diagnostics d;
  d.keep_text("f", "a\tb\xFF\x1B[2Jc\xC3\xA9!\n");
  const Diagnostic diagnostic{Severity::warning, {"f", 1, 9}, "here", ""};
  // The tab kept; the byte FFh and the escape one character each; the caret under "c", column 9.
  EXPECT_EQ(d.with_caret(diagnostic),
            "f:1:9: warning: here\n  a\tb\xEF\xBF\xBD\xEF\xBF\xBD[2Jc\xC3\xA9!\n   \t      ^\n");
}

}  // namespace
}  // namespace mode13::authoring
