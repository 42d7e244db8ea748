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

  detail::Node& node(std::uint32_t n) { return document_.nodes_[n]; }
  // The value under `key` in `table`, or kNoNode; an add_entry() of that key right after it
  // takes the place the search found for it.
  std::uint32_t find(std::uint32_t table, std::string_view key) {
    searched_table_ = table;
    searched_key_.assign(key);
    return document_.find(table, key, &searched_slot_);
  }
  // Room in the index for the keys that `text` can hold: at most one for each "=", and no more
  // than one for every eight bytes (a denser text grows the index as it is read).
  void size_index_for(std::string_view text);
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
  std::uint32_t searched_table_ = detail::kNoNode;
  std::string searched_key_;
  std::size_t searched_slot_ = 0;
};

}  // namespace mode13::toml
