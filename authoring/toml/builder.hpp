#pragma once

// What the reader does to the document it fills: new tables, lists and values, each linked to the
// end of its parent's values and, under its key, into the document's index.

#include <string>
#include <string_view>

#include "authoring/toml/document.hpp"

namespace mode13::toml {

class Builder {
 public:
  explicit Builder(Document& document) : document_(document) {}

  // A reference that holds until the next add().
  detail::Node& node(std::uint32_t n) { return document_.nodes_[n]; }
  std::uint32_t find(std::uint32_t table, std::string_view key) const {
    return document_.find(table, key);
  }
  std::string_view key(std::uint32_t n) const { return document_.key_of(document_.nodes_[n]); }
  Value value(std::uint32_t n) const { return {&document_, n}; }

  // A new value at the end of `parent`'s values: under `key` (at `key_at`) in a table, or with no
  // key in a list.
  std::uint32_t add_entry(std::uint32_t table, std::string_view key, Position key_at, Position at,
                          Type type, detail::Origin origin);
  std::uint32_t add_item(std::uint32_t list, Position at);

  // Where a string value's characters go: appended, then claimed by set_string().
  std::string& characters() { return document_.characters_; }
  void set_string(std::uint32_t n, std::size_t offset);
  void set_date_time(std::uint32_t n, const DateTime& d);

 private:
  std::uint32_t add(std::uint32_t parent, Position at);

  Document& document_;
};

}  // namespace mode13::toml
