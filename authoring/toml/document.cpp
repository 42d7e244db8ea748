/*
 * Keeps the values of a document as nodes in one flat store and answers lookups and reads on them.
 * Walking a table or list follows the links between siblings, while get() goes through a hash
 * index of node numbers. The index compares against the parent and key stored in the node, so both
 * must be in place before the node is entered. Value's readers check the type before they touch
 * the payload, because it is a union.
 */
#include "authoring/toml/document.hpp"

namespace mode13::toml {

namespace {

using detail::kNoNode;
using detail::Node;
using detail::Origin;

// FNV-1a over the key, started from the parent's index, then mixed so that the low bits, which
// pick the slot, depend on every bit.
std::size_t hash_of(std::uint32_t parent, std::string_view key) {
  std::uint64_t h = 0xCBF29CE484222325ull ^ parent;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

}  // namespace

Document::Document() {
  // Pushed first, the root gets index 0, which root() relies on.
  Node root;
  root.origin = Origin::root;
  root.line = root.column = root.key_line = root.key_column = 1;
  nodes_.push_back(root);
}

std::uint32_t Document::find(std::uint32_t table, std::string_view key, std::size_t* slot) const {
  if (slots_.empty()) return kNoNode;
  // The number of slots is a power of two, so the mask keeps every probe in range and wraps it
  // past the last slot. The loop ends because index() always leaves empty slots.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash_of(table, key) & mask;; at = (at + 1) & mask) {
    const std::uint32_t n = slots_[at];
    if (slot) *slot = at;
    if (n == kNoNode) return kNoNode;
    if (nodes_[n].parent == table && key_of(nodes_[n]) == key) return n;
  }
}

void Document::size_index_for(std::size_t keys) {
  // 100 keys need at least 200 slots, which makes 256. The index never shrinks.
  std::size_t slots = 16;
  while (slots < 2 * keys) slots *= 2;
  if (slots > slots_.size()) rehash(slots);
}

void Document::rehash(std::size_t slots) {
  std::vector<std::uint32_t> old = std::move(slots_);
  slots_.assign(slots, kNoNode);
  // A node's slot depends on the mask, so each one is placed anew; indexed_ stays as it was.
  for (const std::uint32_t n : old)
    if (n != kNoNode) insert(n);
}

// Does not notice an equal key already entered, and needs at least one empty slot for its loop to
// end.
void Document::insert(std::uint32_t node) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash_of(nodes_[node].parent, key_of(nodes_[node])) & mask;
  while (slots_[at] != kNoNode) at = (at + 1) & mask;
  slots_[at] = node;
}

void Document::index(std::uint32_t node, std::optional<std::size_t> slot) {
  // At most half full, so that a search meets an empty slot soon.
  if (2 * (indexed_ + 1) > slots_.size()) {
    // Growing moves the entries, so a slot found earlier no longer means anything.
    rehash(slots_.empty() ? 16 : slots_.size() * 2);
    slot.reset();
  }
  // Another key may have taken the slot since the search, so it is used only while still empty.
  if (slot && *slot < slots_.size() && slots_[*slot] == kNoNode)
    slots_[*slot] = node;
  else
    insert(node);
  ++indexed_;
}

const Node& Value::node() const {
  // No value reads as an empty table at no place, so that asking it anything is safe.
  static const Node kNothing;
  return document_ ? document_->nodes_[index_] : kNothing;
}

Position Value::position() const {
  const Node& n = node();
  return {static_cast<int>(n.line), static_cast<int>(n.column)};
}

std::string_view Value::key() const {
  return document_ ? document_->key_of(node()) : std::string_view();
}

Position Value::key_position() const {
  const Node& n = node();
  return {static_cast<int>(n.key_line), static_cast<int>(n.key_column)};
}

bool Value::is_inline() const {
  const Origin o = node().origin;
  return o == Origin::inline_table || o == Origin::array;
}

std::optional<std::int64_t> Value::integer() const {
  if (!*this || type() != Type::integer) return std::nullopt;
  return node().payload.integer;
}

std::optional<double> Value::floating() const {
  if (!*this || type() != Type::floating) return std::nullopt;
  return node().payload.floating;
}

std::optional<bool> Value::boolean() const {
  if (!*this || type() != Type::boolean) return std::nullopt;
  return node().payload.boolean;
}

// The view points into the document's own characters.
std::optional<std::string_view> Value::string() const {
  if (!*this || type() != Type::string) return std::nullopt;
  const auto& text = node().payload.text;
  return std::string_view(document_->characters_).substr(text.offset, text.size);
}

std::optional<DateTime> Value::date_time() const {
  if (!*this || type() != Type::date_time) return std::nullopt;
  return document_->dates_[node().payload.date];
}

std::size_t Value::size() const {
  if (!is_table() && !is_array()) return 0;
  return node().size;
}

// For other types the payload holds something else than children. An empty table's first child is
// kNoNode, which already equals end().
Value::Iterator Value::begin() const {
  if (!is_table() && !is_array()) return {};
  return {document_, node().payload.children.first};
}

Value::Iterator Value::end() const {
  return {};
}

Value::Iterator& Value::Iterator::operator++() {
  index_ = document_->nodes_[index_].next;
  return *this;
}

Value Value::get(std::string_view key) const {
  if (!is_table()) return {};
  const std::uint32_t n = document_->find(index_, key);
  return n == kNoNode ? Value() : Value(document_, n);
}

}  // namespace mode13::toml
