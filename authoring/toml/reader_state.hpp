#pragma once

// The reader's state between the parts of reader.cpp (lines, keys and values) and tables.cpp
// (which tables a key or header names, and what may be added to them).

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/toml/builder.hpp"
#include "authoring/toml/cursor.hpp"

namespace mode13::toml {

class Reader {
 public:
  Reader(std::string_view text, Document& document, Problem& problem, const ReadOptions& options)
      : c_(text, problem, options.name), b_(document), options_(options) {}

  bool run();

 private:
  // One name of a dotted key or header, where it stands, and where the dot after it stands.
  struct Part {
    std::string name;
    Position at;
    Position dot;
  };
  enum class Next { value, after_value };

  // reader.cpp
  bool header();
  bool line_entry();
  bool key();
  bool entry(std::uint32_t table, bool in_inline, std::uint32_t& target);
  bool value(std::uint32_t target);
  bool open(std::uint32_t target, Next& next, std::uint32_t& item);
  bool list_item(Next& next, std::uint32_t& item);
  bool inline_entry(std::uint32_t& item);
  bool after_item(Next& next, std::uint32_t& item);
  void close(Next& next);
  bool scalar(std::uint32_t target);
  bool skip_in_list();

  // tables.cpp
  // The value that the key in parts_ names in `table`, new, with its parents; kNoNode after a
  // problem.
  std::uint32_t place_key(std::uint32_t table, bool in_inline, Position key_at);
  // The table that the header in parts_ names, which the lines below fill.
  bool place_header(bool array, Position at);
  // The name of parts_ up to `last` for messages: from the top-level table, or within the inline
  // table it is written in.
  std::string name_of(std::size_t last, bool in_inline) const;
  // Where a value was given first, for "appears twice (first at line 3)".
  std::string first_given(std::uint32_t n, Position again, bool in_inline);
  // False after the problem when a table or list under `parent` would nest deeper than allowed.
  bool may_nest(std::uint32_t parent, Position at);

  Cursor c_;
  Builder b_;
  const ReadOptions& options_;
  std::vector<Part> parts_;
  std::size_t part_count_ = 0;
  std::vector<std::uint32_t> open_;  // the lists and inline tables whose end is still to come
  std::uint32_t current_ = 0;        // the table that the lines after the last header fill
  std::string current_path_;         // its name
};

}  // namespace mode13::toml
