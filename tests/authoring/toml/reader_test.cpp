// The TOML reader's own promises beyond the conformance suite: the place of every value and key,
// the order of a table's values, nesting of any depth without recursion (or refused at a bound),
// and the edges of numbers, strings and dates.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "authoring/toml/reader.hpp"

namespace mode13::toml {
namespace {

Document read_ok(const std::string& text, const ReadOptions& options = {}) {
  Problem problem;
  std::optional<Document> d = read(text, problem, options);
  EXPECT_TRUE(d) << text.substr(0, 200) << "\n"
                 << problem.at.line << ":" << problem.at.column << ": " << problem.message;
  return d ? std::move(*d) : Document();
}

Problem problem_of(const std::string& text, const ReadOptions& options = {}) {
  Problem problem;
  EXPECT_FALSE(read(text, problem, options)) << text.substr(0, 200);
  return problem;
}

std::string place(Position p) {
  return std::to_string(p.line) + ":" + std::to_string(p.column);
}

TEST(TomlReader, EveryValueAndKeyHasItsPlaceAndTablesKeepTheFilesOrder) {
  const Document d = read_ok(
      "zeta = 1\n"
      "alpha = \"\xC3\xA9t\xC3\xA9\"   # a comment\n"
      "[band]\n"
      "  y = [ 1, { x = 2 } ]\n"
      "[[patch]]\n"
      "offset = 0\n"
      "[[patch]]\n"
      "dotted.key = 1979-05-27\n");
  const Value root = d.root();
  std::string keys;
  for (const Value entry : root) keys += std::string(entry.key()) + " ";
  EXPECT_EQ(keys, "zeta alpha band patch ");

  const Value alpha = root.get("alpha");
  EXPECT_EQ(place(alpha.key_position()), "2:1");
  EXPECT_EQ(place(alpha.position()), "2:9");
  EXPECT_EQ(alpha.string(), "\xC3\xA9t\xC3\xA9");

  // A header's table: the header's [, and its name within it.
  const Value band = root.get("band");
  EXPECT_EQ(place(band.position()), "3:1");
  EXPECT_EQ(place(band.key_position()), "3:2");
  EXPECT_FALSE(band.is_inline());
  const Value y = band.get("y");
  EXPECT_TRUE(y.is_inline());
  EXPECT_EQ(place(y.key_position()), "4:3");
  ASSERT_EQ(y.size(), 2u);
  auto item = y.begin();
  EXPECT_EQ(place((*item).position()), "4:9");
  ++item;
  EXPECT_TRUE((*item).is_inline());
  EXPECT_EQ(place((*item).position()), "4:12");
  EXPECT_EQ((*item).get("x").integer(), 2);
  EXPECT_EQ(place((*item).get("x").position()), "4:18");

  // [[patch]]: a list of two tables, each placed at its header.
  const Value patch = root.get("patch");
  ASSERT_TRUE(patch.is_array());
  EXPECT_FALSE(patch.is_inline());
  ASSERT_EQ(patch.size(), 2u);
  auto second = ++patch.begin();
  EXPECT_EQ(place((*second).position()), "7:1");
  const Value dotted = (*second).get("dotted");
  EXPECT_TRUE(dotted.is_table());
  EXPECT_FALSE(dotted.is_inline());
  EXPECT_EQ(place(dotted.key_position()), "8:1");
  const auto date = dotted.get("key").date_time();
  ASSERT_TRUE(date);
  EXPECT_TRUE(date->has_date && !date->has_time && !date->has_offset);
  EXPECT_EQ(date->year * 10000 + date->month * 100 + date->day, 19790527);

  // What a table does not hold, and what a value is not, is nothing.
  EXPECT_FALSE(root.get("none"));
  EXPECT_FALSE(root.get("zeta").get("x"));
  EXPECT_FALSE(root.get("zeta").string());
  EXPECT_EQ(root.get("zeta").size(), 0u);
  EXPECT_EQ(root.get("none").begin(), root.get("none").end());
}

// Lists and inline tables nest by the reader's own stack: 10 000 levels are read, or refused at
// the bound asked for, and a text cut short in the middle of them is refused at its innermost
// open bracket. (bench/toml_bench.cpp measures the time.)
TEST(TomlReader, NestingOfAnyDepthIsReadWithoutRecursionOrRefusedAtTheBound) {
  constexpr int kDepth = 10000;
  std::string lists = "a = " + std::string(kDepth, '[') + "1" + std::string(kDepth, ']') + "\n";
  std::string tables = "a = ";
  for (int k = 0; k < kDepth; ++k) tables += "{ b = ";
  tables += "1" + std::string(kDepth, '}') + "\n";
  std::string dotted = "a", header = "[a";
  for (int k = 1; k < kDepth; ++k) dotted += ".a", header += ".a";
  dotted += " = 1\n";
  header += "]\nx = 1\n";

  const auto depth = [](Value v) {
    int levels = 0;
    while (v.is_table() || v.is_array()) {
      ++levels;
      v = *v.begin();
    }
    return levels;
  };
  EXPECT_EQ(depth(*read_ok(lists).root().begin()), kDepth);
  EXPECT_EQ(depth(*read_ok(tables).root().begin()), kDepth);
  EXPECT_EQ(depth(*read_ok(dotted).root().begin()), kDepth - 1);
  EXPECT_EQ(depth(*read_ok(header).root().begin()), kDepth);

  ReadOptions bounded;
  bounded.most_nesting = 16;
  for (const std::string* text : {&lists, &tables, &dotted, &header}) {
    const Problem p = problem_of(*text, bounded);
    EXPECT_EQ(p.kind, Problem::Kind::nesting);
    EXPECT_EQ(p.message, "the text nests 17 levels deep here; more than 16 are refused");
  }
  EXPECT_EQ(place(problem_of(lists, bounded).at), "1:21");  // the 17th [

  const Problem cut = problem_of("a = " + std::string(kDepth, '['));
  EXPECT_EQ(cut.message, "the list has no closing \"]\"");
  EXPECT_EQ(place(cut.at), "1:" + std::to_string(4 + kDepth));
}

TEST(TomlReader, NumbersHoldTheirWholeRangeAndNoMore) {
  const Document d = read_ok(
      "most = 9223372036854775807\nleast = -9223372036854775808\nhex = 0x7FFF_FFFF_FFFF_FFFF\n"
      "tiny = 5e-324\nzero = 1e-400\nminus_zero = -1e-400\nbig = 1.7976931348623157e308\n");
  const Value r = d.root();
  EXPECT_EQ(r.get("most").integer(), INT64_MAX);
  EXPECT_EQ(r.get("least").integer(), INT64_MIN);
  EXPECT_EQ(r.get("hex").integer(), INT64_MAX);
  EXPECT_GT(*r.get("tiny").floating(), 0);
  EXPECT_EQ(*r.get("zero").floating(), 0);
  EXPECT_TRUE(std::signbit(*r.get("minus_zero").floating()));
  EXPECT_EQ(*r.get("big").floating(), 1.7976931348623157e308);

  for (const char* text : {"a = 9223372036854775808", "a = -9223372036854775809",
                           "a = 0x8000000000000000", "a = 1e309", "a = 0.01e400"})
    EXPECT_EQ(problem_of(text).message,
              std::string(1, '"').append(text + 4).append("\" is too large a number"))
        << text;
}

TEST(TomlReader, StringsDatesAndLineEndsAtTheirEdges) {
  const Document d = read_ok(
      "\xEF\xBB\xBF"  // a byte order mark, which is no character
      "a = \"\"\"\r\none\r\ntwo \\\r\n   three\"\"\"\r\n"
      "b = '''''quoted'''''\n"
      "leap = 2016-12-31T23:59:60Z\n"
      "feb = 2024-02-29\n"
      "fine = 07:32:00.1234567891\n"
      "east = 1979-05-27 07:32:00+05:30\n");
  const Value r = d.root();
  EXPECT_EQ(place(r.get("a").key_position()), "1:1");
  EXPECT_EQ(r.get("a").string(), "one\ntwo three");
  EXPECT_EQ(r.get("b").string(), "''quoted''");
  EXPECT_EQ(r.get("leap").date_time()->second, 60);
  EXPECT_EQ(r.get("feb").date_time()->day, 29);
  EXPECT_EQ(r.get("fine").date_time()->nanosecond, 123456789);  // truncated, not rounded
  EXPECT_EQ(r.get("east").date_time()->offset_minutes, 330);

  EXPECT_EQ(problem_of("d = 2023-02-29").note, "this month has 28 days");
  EXPECT_EQ(problem_of("d = 07:32:00Z").note,
            "a time of day alone takes no offset from UTC: 1979-05-27T07:32:00Z");
  EXPECT_EQ(problem_of("d = 07:32:00x").note,
            "dates are written like 1979-05-27, times like 07:32:00");
  // A name that the text gives it appears in the messages about the whole text.
  ReadOptions named;
  named.name = "settings.toml";
  EXPECT_EQ(problem_of("a = \"\xFF\"", named).note, "settings.toml is read as UTF-8 text");
}

}  // namespace
}  // namespace mode13::toml
