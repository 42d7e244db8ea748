// The TOML reader held against TOML's own conformance suite (toml-test/, the cases of TOML
// 1.0.0): every valid case is read with exactly the values its JSON gives, every invalid case is
// refused with one error at a line and column inside the file. None is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/settings/toml_text.hpp"
#include "authoring/toml/reader.hpp"
#include "content/utf8.hpp"

namespace mode13::toml {
namespace {

// The closing slash matters: names from the list, such as "valid/...", are appended to this
// directly.
const std::string kCases = MODE13_SOURCE_DIR "/tests/authoring/toml/toml-test/";

// Binary mode keeps carriage returns and other odd bytes as they stand on disk, since the cases
// depend on them. A file that cannot be opened yields an empty string and no error; for the list,
// the case counts in the tests catch that.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The JSON of a valid case: objects, arrays and strings are all it holds.
struct Json {
  // Says which one of the three members below holds the value; the other two stay empty.
  enum class Kind { object, array, string } kind = Kind::string;
  std::map<std::string, Json> object;
  std::vector<Json> array;
  std::string string;
};

// A recursive descent reader with one cursor, pos_. Each value method is entered with the cursor
// on its opening character and, on success, leaves it just past the closing one. On false the
// cursor and the output are left half-way, so the result must be dropped.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Numbers, true, false and null are refused here, because the suite writes even those values as
  // strings inside a leaf.
  bool read(Json& out) {
    blanks();
    if (at('{')) return object(out);
    if (at('[')) return array(out);
    if (at('"')) {
      out.kind = Json::Kind::string;
      return string(out.string);
    }
    return false;
  }

 private:
  bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  void blanks() {
    while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_])) ++pos_;
  }
  bool object(Json& out) {
    out.kind = Json::Kind::object;
    ++pos_;
    blanks();
    if (at('}')) return ++pos_, true;
    while (true) {
      blanks();
      std::string key;
      // A key must follow every comma, so {"a": "1",} fails here at the closing brace.
      if (!at('"') || !string(key)) return false;
      blanks();
      if (!at(':')) return false;
      ++pos_;
      if (!read(out.object[key])) return false;
      blanks();
      if (at('}')) return ++pos_, true;
      if (!at(',')) return false;
      ++pos_;
    }
  }
  bool array(Json& out) {
    out.kind = Json::Kind::array;
    ++pos_;
    blanks();
    if (at(']')) return ++pos_, true;
    while (true) {
      // The element is added first so that the nested read fills it in place.
      out.array.emplace_back();
      if (!read(out.array.back())) return false;
      blanks();
      if (at(']')) return ++pos_, true;
      if (!at(',')) return false;
      ++pos_;
    }
  }
  bool hex4(char32_t& v) {
    // Must come before from_chars, which would otherwise be given a range running past the end of
    // the text. pos_ never exceeds the size, so the subtraction cannot wrap.
    if (text_.size() - pos_ < 4) return false;
    unsigned u = 0;
    const auto r = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, u, 16);
    // from_chars stops at the first character that is not a hex digit and still succeeds, so
    // "00g1" is caught only by where it stopped.
    if (r.ptr != text_.data() + pos_ + 4) return false;
    pos_ += 4;
    v = u;
    return true;
  }
  // Appends the decoded text to out, which callers pass in empty. Bytes outside an escape are
  // copied as they are, so UTF-8 passes through untouched.
  bool string(std::string& out) {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      const char c = text_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      static const std::map<char, char> kSimple = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},
                                                   {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                                   {'r', '\r'}, {'t', '\t'}};
      if (const auto s = kSimple.find(e); s != kSimple.end()) {
        out += s->second;
        continue;
      }
      if (e != 'u') return false;
      char32_t cp = 0;
      if (!hex4(cp)) return false;
      if (cp >= 0xD800 && cp < 0xDC00) {  // a UTF-16 pair
        char32_t low = 0;
        if (text_.substr(pos_, 2) != "\\u") return false;
        pos_ += 2;
        if (!hex4(low)) return false;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      append_utf8(out, cp);
    }
    // The loop also ends when the text runs out; without the closing quote the string is refused.
    if (!at('"')) return false;
    ++pos_;
    return true;
  }

  // A view only: the text given to the constructor must outlive the reader.
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A date and time as the JSON writes it: 1979-05-27T07:32:00.999-07:00, or parts of it.
bool parse_expected_date_time(std::string_view s, bool date, bool time, bool offset, DateTime& d) {
  // Reads exactly n digits at a fixed position; stopping short of the n-th character counts as
  // failure.
  const auto number = [&](std::size_t at, std::size_t n, int& v) {
    if (s.size() < at + n) return false;
    const auto r = std::from_chars(s.data() + at, s.data() + at + n, v);
    return r.ptr == s.data() + at + n;
  };
  // The position of the next unread part: 0 for a time alone, 10 after a date, 11 after a date and
  // its T.
  std::size_t p = 0;
  if (date) {
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return false;
    d.has_date = true;
    p = 10;
    if (time) ++p;  // T
  }
  if (time) {
    if (!number(p, 2, d.hour) || !number(p + 3, 2, d.minute) || !number(p + 6, 2, d.second))
      return false;
    d.has_time = true;
    p += 8;
    if (p < s.size() && s[p] == '.') {
      // The weight of the first decimal in nanoseconds, a tenth of that for each one after. ".999"
      // adds 900,000,000 + 90,000,000 + 9,000,000. After nine digits the scale is 0, so further
      // digits are cut off, not rounded. The sum is added to d, which must therefore start at
      // zero.
      int scale = 100'000'000;
      for (++p; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p, scale /= 10)
        d.nanosecond += (s[p] - '0') * scale;
    }
  }
  if (offset) {
    d.has_offset = true;
    // Z leaves offset_minutes at its initial value and must be the last character.
    if (p < s.size() && (s[p] == 'Z' || s[p] == 'z')) return p + 1 == s.size();
    int hours = 0, minutes = 0;
    if (!number(p + 1, 2, hours) || !number(p + 4, 2, minutes)) return false;
    // The sign covers hours and minutes together: -07:30 is -(7 * 60 + 30) = -450.
    d.offset_minutes = (s[p] == '-' ? -1 : 1) * (hours * 60 + minutes);
    p += 6;
  }
  // Anything left over means the text has more parts than its type allows.
  return p == s.size();
}

// Fields of absent parts are compared too, so both sides must leave them at the same defaults.
bool same(const DateTime& a, const DateTime& b) {
  return a.has_date == b.has_date && a.has_time == b.has_time && a.has_offset == b.has_offset &&
         a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.nanosecond == b.nanosecond &&
         a.offset_minutes == b.offset_minutes;
}

// A leaf of the JSON: {"type": ..., "value": ...}.
bool is_leaf(const Json& j) {
  // A TOML table may itself have keys named type and value. Their JSON values are then objects,
  // not strings, and the kind checks keep such a table from being taken for a leaf.
  return j.kind == Json::Kind::object && j.object.size() == 2 && j.object.count("type") &&
         j.object.count("value") && j.object.at("type").kind == Json::Kind::string &&
         j.object.at("value").kind == Json::Kind::string;
}

// Where the value read differs from the JSON, or empty when it does not.
std::string difference(const Value& v, const Json& j, const std::string& path) {
  // Recursion stops at the first difference, and path grows on the way down, so a message can
  // begin "(top).a[1].b".
  if (is_leaf(j)) {
    const std::string& type = j.object.at("type").string;
    const std::string& want = j.object.at("value").string;
    if (type == "string") {
      if (v.string() != want) return path + ": not the string \"" + want + "\"";
    } else if (type == "integer") {
      std::int64_t n = 0;
      std::from_chars(want.data(), want.data() + want.size(), n);
      if (v.integer() != n) return path + ": not the integer " + want;
    } else if (type == "float") {
      const auto f = v.floating();
      if (!f) return path + ": not a floating-point number";
      // nan equals nothing, itself included, so it needs its own test; its sign is not compared.
      if (want == "nan" || want == "-nan" || want == "+nan") {
        if (!std::isnan(*f)) return path + ": not nan";
      } else {
        const bool negative = want[0] == '-';
        // from_chars does not accept a leading plus, so the sign is taken off here and a minus is
        // applied again below.
        const std::string digits = want.substr(want[0] == '-' || want[0] == '+' ? 1 : 0);
        double expected = std::numeric_limits<double>::infinity();
        if (digits != "inf")
          std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        if (negative) expected = -expected;
        // -0.0 == 0.0 holds, so only the sign bit tells the two apart.
        if (*f != expected || std::signbit(*f) != std::signbit(expected))
          return path + ": not the number " + want;
      }
    } else if (type == "bool") {
      if (v.boolean() != (want == "true")) return path + ": not " + want;
    } else {
      // Every remaining type name lands here: date-local has no time, time-local has no date, and
      // only datetime carries an offset.
      const bool date = type != "time-local", time = type != "date-local";
      const bool offset = type == "datetime";
      DateTime expected;
      if (!parse_expected_date_time(want, date, time, offset, expected))
        return path + ": the JSON's date " + want + " is not understood";
      const auto d = v.date_time();
      if (!d || !same(*d, expected)) return path + ": not the date and time " + want;
    }
    return {};
  }
  if (j.kind == Json::Kind::array) {
    // Equal sizes are settled first, which keeps j.array[k] in range below.
    if (!v.is_array() || v.size() != j.array.size())
      return path + ": not a list of " + std::to_string(j.array.size());
    std::size_t k = 0;
    for (const Value item : v) {
      const std::string d = difference(item, j.array[k], path + "[" + std::to_string(k) + "]");
      if (!d.empty()) return d;
      ++k;
    }
    return {};
  }
  // With equal sizes, finding every JSON key in the table also shows that the table has no extra
  // ones.
  if (!v.is_table() || v.size() != j.object.size())
    return path + ": not a table of " + std::to_string(j.object.size());
  for (const auto& [key, value] : j.object) {
    const Value entry = v.get(key);
    if (!entry) return path + ": no " + key;
    const std::string d = difference(entry, value, path + "." + key);
    if (!d.empty()) return d;
  }
  return {};
}

// The lines of `text` and their lengths in characters, as the reader counts them.
std::vector<int> line_lengths(std::string_view text) {
  std::vector<int> lengths{0};
  for (const char c : text) {
    if (c == '\n')
      lengths.push_back(0);
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      ++lengths.back();
  }
  return lengths;
}

// The paths in the suite's list that begin with kind, in list order. The list names other files
// too, so only .toml ones are kept.
std::vector<std::string> listed(const char* kind) {
  std::istringstream list(read_file(kCases + "files-toml-1.0.0"));
  std::vector<std::string> out;
  for (std::string line; std::getline(list, line);)
    if (line.starts_with(kind) && line.ends_with(".toml")) out.push_back(line);
  return out;
}

TEST(TomlConformance, EveryValidCaseIsReadWithTheValuesOfItsJson) {
  const std::vector<std::string> cases = listed("valid/");
  // Without the exact count, a missing or shortened list would let the loop pass with little or
  // nothing checked.
  EXPECT_EQ(cases.size(), 210u);
  for (const std::string& name : cases) {
    const std::string text = read_file(kCases + name);
    Json expected;
    // Dropping five characters removes ".toml"; the expected values lie beside the case under the
    // same name.
    const std::string json = read_file(kCases + name.substr(0, name.size() - 5) + ".json");
    ASSERT_TRUE(JsonReader(json).read(expected)) << name;
    Problem problem;
    const std::optional<Document> document = read(text, problem);
    ASSERT_TRUE(document) << name << ":" << problem.at.line << ":" << problem.at.column << ": "
                          << problem.message;
    EXPECT_EQ(difference(document->root(), expected, "(top)"), "") << name;
    // As show.toml too, with its bound on nesting.
    authoring::Diagnostics diagnostics;
    EXPECT_TRUE(authoring::read_toml(text, "show.toml", diagnostics)) << name;
  }
}

TEST(TomlConformance, EveryInvalidCaseIsRefusedWithOneErrorInsideTheFile) {
  const std::vector<std::string> cases = listed("invalid/");
  EXPECT_EQ(cases.size(), 499u);
  for (const std::string& name : cases) {
    const std::string text = read_file(kCases + name);
    Problem problem;
    EXPECT_FALSE(read(text, problem)) << name;
    authoring::Diagnostics diagnostics;
    EXPECT_FALSE(authoring::read_toml(text, "show.toml", diagnostics)) << name;
    // Fatal, unlike the checks above, because the first diagnostic is taken right after it.
    ASSERT_EQ(diagnostics.all().size(), 1u) << name;
    const authoring::Diagnostic& d = diagnostics.all()[0];
    EXPECT_FALSE(d.message.empty()) << name;
    const std::vector<int> lengths = line_lengths(text);
    // Both bounds on the line are fatal because it indexes lengths below.
    ASSERT_GE(d.place.line, 1) << name;
    ASSERT_LE(d.place.line, static_cast<int>(lengths.size())) << name;
    EXPECT_GE(d.place.column, 1) << name;
    // One past the last character is allowed, for an error found where the line ends: in a line of
    // 5 characters, column 6 still passes.
    EXPECT_LE(d.place.column, lengths[d.place.line - 1] + 1) << name << ": " << d.message;
  }
}

}  // namespace
}  // namespace mode13::toml
