/*
 * Grows a document by appending nodes that refer to each other by number: a parent holds its first
 * and last child, and each child the next one. Entries of a table also get their key's characters
 * stored and a slot in the index. find() remembers the slot it searched, and an add_entry() of the
 * same key right after it spares a second search.
 */
#include "authoring/toml/builder.hpp"

#include <algorithm>

namespace mode13::toml {

using detail::kNoNode;
using detail::Node;
using detail::Origin;

void Builder::size_index_for(std::string_view text) {
  // 800 bytes with 300 "=" make room for min(300, 100) = 100 keys.
  const auto entries = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
  document_.size_index_for(std::min(entries, text.size() / 8));
}

std::uint32_t Builder::add(std::uint32_t parent, Position at) {
  auto& nodes = document_.nodes_;
  Node node;
  node.parent = parent;
  node.line = node.key_line = static_cast<std::uint32_t>(at.line);
  node.column = node.key_column = static_cast<std::uint32_t>(at.column);
  const std::uint32_t n = nodes.push_back(node);
  // Taken after the push, so that the reference does not depend on nodes staying in place as their
  // store grows.
  Node& p = nodes[parent];
  if (p.payload.children.last == kNoNode)
    p.payload.children.first = n;
  else
    nodes[p.payload.children.last].next = n;
  p.payload.children.last = n;
  ++p.size;
  return n;
}

std::uint32_t Builder::add_entry(std::uint32_t table, std::string_view key, Position key_at,
                                 Position at, Type type, Origin origin) {
  const std::uint32_t n = add(table, at);
  Node& node = document_.nodes_[n];
  node.type = type;
  node.origin = origin;
  node.key_line = static_cast<std::uint32_t>(key_at.line);
  node.key_column = static_cast<std::uint32_t>(key_at.column);
  node.key_offset = static_cast<std::uint32_t>(document_.characters_.size());
  node.key_size = static_cast<std::uint32_t>(key.size());
  document_.characters_.append(key);
  // The remembered slot serves only the table and key it was found for; it is forgotten below,
  // since this insertion fills it.
  const bool searched = searched_table_ == table && searched_key_ == key;
  document_.index(n, searched ? std::optional(searched_slot_) : std::nullopt);
  searched_table_ = kNoNode;
  return n;
}

std::uint32_t Builder::add_item(std::uint32_t list, Position at) {
  return add(list, at);
}

// The string runs from `offset` to the end of the characters, so no key or other string may be
// appended in between: offset 10 with 15 characters stored gives a length of 5.
void Builder::set_string(std::uint32_t n, std::size_t offset) {
  Node& node = document_.nodes_[n];
  node.type = Type::string;
  node.payload.text = {static_cast<std::uint32_t>(offset),
                       static_cast<std::uint32_t>(document_.characters_.size() - offset)};
}

void Builder::set_date_time(std::uint32_t n, const DateTime& d) {
  Node& node = document_.nodes_[n];
  node.type = Type::date_time;
  node.payload.date = static_cast<std::uint32_t>(document_.dates_.size());
  document_.dates_.push_back(d);
}

}  // namespace mode13::toml
