// The TOML reader alone, on any text, with no bound on nesting and with show.toml's: it reads a
// document or refuses the text with one problem at a place inside it. A document's every value
// stands inside the text, each table finds each of its keys at the value that holds it, and every
// string is valid UTF-8; the bounded read agrees, refusing exactly what nests deeper than the
// bound.

#include <algorithm>
#include <string_view>
#include <vector>

#include "authoring/settings/toml_text.hpp"
#include "authoring/toml/reader.hpp"
#include "content/utf8.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using namespace mode13;
using fuzz::require;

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

bool inside(toml::Position p, const std::vector<int>& lengths) {
  return p.line >= 1 && p.line <= static_cast<int>(lengths.size()) && p.column >= 1 &&
         p.column <= lengths[p.line - 1] + 1;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();)
    if (!next_code_point(s, pos)) return false;
  return true;
}

// Checks every value of `document`, walking it by a stack of its own; gives how deep its tables
// and lists nest.
int check_document(const toml::Document& document, const std::vector<int>& lengths) {
  struct Level {
    toml::Value value;
    int depth;
  };
  std::vector<Level> stack{{document.root(), 0}};
  int deepest = 0;
  while (!stack.empty()) {
    const Level level = stack.back();
    stack.pop_back();
    const toml::Value v = level.value;
    require(inside(v.position(), lengths), "a value stands inside the text");
    require(inside(v.key_position(), lengths), "a key stands inside the text");
    require(valid_utf8(v.key()), "a key is valid UTF-8");
    if (const auto s = v.string()) require(valid_utf8(*s), "a string is valid UTF-8");
    if (const auto d = v.date_time()) {
      require(d->has_date || d->has_time, "a date or time has one of them");
      require(!d->has_offset || (d->has_date && d->has_time), "an offset has a date and time");
      require(d->month <= 12 && d->day <= 31 && d->hour <= 23 && d->minute <= 59 &&
                  d->second <= 60 && d->nanosecond < 1'000'000'000,
              "a date and time is within its ranges");
    }
    if (!v.is_table() && !v.is_array()) continue;
    deepest = std::max(deepest, level.depth);
    std::size_t count = 0;
    for (const toml::Value child : v) {
      ++count;
      if (v.is_table()) {
        const toml::Value found = v.get(child.key());
        require(found && found.position().line == child.position().line &&
                    found.position().column == child.position().column &&
                    found.key_position().line == child.key_position().line &&
                    found.key_position().column == child.key_position().column,
                "a table finds each of its keys at the value that holds it");
      } else {
        require(child.key().empty(), "a list's values have no key");
      }
      stack.push_back({child, level.depth + 1});
    }
    require(count == v.size(), "a table or list holds as many values as it says");
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of({data, size});
  const std::vector<int> lengths = line_lengths(text);

  toml::Problem problem;
  const std::optional<toml::Document> document = toml::read(text, problem);
  if (!document) {
    require(!problem.message.empty(), "a refused text is told why");
    require(problem.kind == toml::Problem::Kind::text, "no bound, no nesting problem");
    require(inside(problem.at, lengths), "a problem stands inside the text");
  }
  const int deepest = document ? check_document(*document, lengths) : 0;

  // As show.toml, whose tables and lists nest at most kMostTomlNesting deep.
  authoring::Diagnostics diagnostics;
  const bool read = authoring::read_toml(text, "show.toml", diagnostics).has_value();
  require(read != diagnostics.has_errors(), "show.toml is read exactly when it has no error");
  require(diagnostics.all().size() <= 1, "show.toml has one error at most");
  if (!document) {
    require(!read, "what the reader refuses, show.toml refuses");
  } else {
    require(read == (deepest <= authoring::kMostTomlNesting),
            "show.toml refuses exactly what nests deeper than its bound");
  }
  for (const auto& d : diagnostics.all())
    require(inside({d.place.line, d.place.column}, lengths), "an error stands inside the text");
  return 0;
}
