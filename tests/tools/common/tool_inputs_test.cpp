/*
 * Tests how the tools read numbers and text screens given by a user. The number cases compare the
 * optional that each parser returns, where nullopt means refused. The screen cases write a file,
 * pass it to read_text_screen_file, and check either the cells and cursor of the 80 x 25 screen or
 * the message of the exception.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/process.hpp"
#include "tools/common/numbers.hpp"
#include "tools/common/text_screen_file.hpp"

namespace mode13 {
namespace {

TEST(Numbers, SecondsBecomeExactNanoseconds) {
  // One nanosecond, nine decimals, is accepted and a tenth decimal is refused; 1000000000 seconds
  // is accepted and one more is refused.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"8", 8'000'000'000},
      {"2.5", 2'500'000'000},
      {"0.000000001", 1},
      {".25", 250'000'000},
      {"0", 0},
      {"1000000000", 1'000'000'000'000'000'000},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1.", std::nullopt},
      {"-1", std::nullopt},
      {"1e3", std::nullopt},
      {"0.0000000001", std::nullopt},
      {"1000000001", std::nullopt},
      {"2,5", std::nullopt}};
  for (const auto& [text, ns] : cases) EXPECT_EQ(tools::parse_seconds_ns(text), ns) << text;
  EXPECT_EQ(tools::parse_count("17", 1, 100), 17u);
  EXPECT_EQ(tools::parse_count("0", 1, 100), std::nullopt);
  EXPECT_EQ(tools::parse_count("12x", 1, 100), std::nullopt);
}

TEST(TextScreenFile, MapsUtf8LinesToCodePage437) {
  testing::TempDir dir;
  const std::string path = dir / "screen.txt";
  testing::write_file(path, "C:\\>dir\r\n\tA\xE2\x96\x91\xE2\x94\xA4\n\nlast");
  const pc::TextScreen s = tools::read_text_screen_file(path);
  // A cell is two bytes, character then attribute: row 1, column 8 is byte 2 * 88 = 176.
  const auto cell = [&](int row, int col) { return s.cells[2 * (row * 80 + col)]; };
  EXPECT_EQ(cell(0, 0), 'C');
  EXPECT_EQ(cell(0, 6), 'r');
  EXPECT_EQ(cell(0, 7), ' ');  // the carriage return is part of the line break
  EXPECT_EQ(cell(1, 7), ' ');  // the tab reached column 8
  EXPECT_EQ(cell(1, 8), 'A');
  EXPECT_EQ(cell(1, 9), 0xB0);   // light shade
  EXPECT_EQ(cell(1, 10), 0xB4);  // box drawing
  EXPECT_EQ(cell(3, 3), 't');
  EXPECT_EQ(s.cells[2 * (3 * 80 + 3) + 1], 7);
  EXPECT_EQ(s.cursor_row, 3);
  EXPECT_EQ(s.cursor_column, 4);
}

TEST(TextScreenFile, RejectsWhatAScreenCannotShow) {
  testing::TempDir dir;
  const std::string path = dir / "screen.txt";
  const std::pair<std::string, const char*> cases[] = {
      {"ok\nbad \xC3(", ":2:5: invalid UTF-8"},
      {"euro \xE2\x82\xAC", ":1:6: '\xE2\x82\xAC' has no code page 437 character"},
      {std::string(81, 'x'), ":1:81: line is longer than 80 characters"},
      {std::string(26, '\n') + "x", "27 lines; a text screen holds at most 25"},
  };
  for (const auto& [text, message] : cases) {
    testing::write_file(path, text);
    try {
      tools::read_text_screen_file(path);
      ADD_FAILURE() << message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // rfind from position 0 matches only there, so the message has to begin with the path.
      EXPECT_EQ(std::string(e.what()).rfind(path, 0), 0u) << e.what();
    }
  }
  // The final newline opens no 26th line, and the cursor stops at column 79.
  testing::write_file(path, std::string(24, '\n') + std::string(80, 'x') + "\n");
  const pc::TextScreen full = tools::read_text_screen_file(path);  // 25 lines, the last one full
  EXPECT_EQ(full.cursor_row, 24);
  EXPECT_EQ(full.cursor_column, 79);
}

}  // namespace
}  // namespace mode13
