#pragma once

// A TOML document as read (reader.hpp): its tables, lists and values, each with the place it is
// written at.
//
// A Document owns everything; a Value is a small handle into it, valid while the document lives
// (and is not moved). A Value that stands for nothing (a key a table does not hold) is false:
//
//   if (const toml::Value speed = table.get("speed"))
//     if (const auto v = speed.integer()) ...
//
// Tables and lists are ranges of their values, in the order the text gives them; a table's
// values carry the key they stand under:
//
//   for (const toml::Value entry : table) use(entry.key(), entry.key_position(), entry);

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::toml {

// A place in the text, counted from 1; the column in characters.
struct Position {
  int line = 0;
  int column = 0;
};

enum class Type : std::uint8_t { table, array, string, integer, floating, boolean, date_time };

// TOML's four kinds of date and time in one: a date, a time of day, or both, with or without an
// offset from UTC.
struct DateTime {
  bool has_date = false;
  bool has_time = false;
  bool has_offset = false;
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int nanosecond = 0;      // the fraction of the second, truncated to nanoseconds
  int offset_minutes = 0;  // east of UTC; Z is 0
};

namespace detail {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

// How a table or list came to be, which decides what the rest of the text may add to it.
enum class Origin : std::uint8_t {
  value,         // a plain value
  root,          // the document's top-level table
  header,        // [a.b] names it
  implicit,      // a header below it made it ([a.b] makes a); a header of its own may follow
  dotted,        // a dotted key made it (a.b = 1 makes a)
  inline_table,  // written whole as { ... }
  array,         // written whole as [ ... ]
  table_array,   // [[a]] headers make it
  element,       // one [[a]] header's table
};

struct Node {
  std::uint32_t key_offset = 0;  // in the document's characters
  std::uint32_t key_size = 0;
  std::uint32_t line = 0, column = 0;          // where the value begins
  std::uint32_t key_line = 0, key_column = 0;  // where its key begins
  std::uint32_t parent = kNoNode;
  std::uint32_t next = kNoNode;  // the next value of the same table or list
  std::uint32_t size = 0;        // a table's or list's values
  Type type = Type::table;
  Origin origin = Origin::value;
  bool complete = false;  // an inline table or a list once its closing bracket is read
  union Payload {
    std::int64_t integer;
    double floating;
    bool boolean;
    struct {
      std::uint32_t offset, size;
    } text;              // a string, in the document's characters
    std::uint32_t date;  // in the document's dates
    struct {
      std::uint32_t first, last;
    } children;
  } payload{.children = {kNoNode, kNoNode}};
};

// The nodes, in blocks of a fixed size: the store grows without moving (or holding twice) what it
// holds, and a reference to a node stays good.
class NodeStore {
 public:
  static constexpr std::size_t kBlock = 128;

  Node& operator[](std::uint32_t n) { return blocks_[n / kBlock][n % kBlock]; }
  const Node& operator[](std::uint32_t n) const { return blocks_[n / kBlock][n % kBlock]; }
  std::uint32_t push_back(const Node& node) {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<Node[]>(kBlock));
    (*this)[size_] = node;
    return size_++;
  }

 private:
  std::vector<std::unique_ptr<Node[]>> blocks_;
  std::uint32_t size_ = 0;
};

}  // namespace detail

class Document;

class Value {
 public:
  class Iterator;

  // No value: false, and it holds nothing, is nothing and stands nowhere (line 0).
  Value() = default;
  explicit operator bool() const { return document_ != nullptr; }

  Type type() const { return node().type; }
  bool is_table() const { return *this && type() == Type::table; }
  bool is_array() const { return *this && type() == Type::array; }

  // Where the value begins: its opening quote, its first digit, its [ or {; for a table that a
  // header makes, the header's [.
  Position position() const;
  // The key it stands under in its table, and where that key is written (for a table that a
  // header makes, its name in the header); empty and the value's own position in a list.
  std::string_view key() const;
  Position key_position() const;
  // A table written whole as { ... }, or a list written [ ... ] (not one of [[...]] headers).
  bool is_inline() const;

  // The value, when it is of that type.
  std::optional<std::int64_t> integer() const;
  std::optional<double> floating() const;
  std::optional<bool> boolean() const;
  std::optional<std::string_view> string() const;
  std::optional<DateTime> date_time() const;

  // A table's or list's values (none for any other value, or for no value); get() the value a
  // table holds under `key`.
  std::size_t size() const;
  Iterator begin() const;
  Iterator end() const;
  Value get(std::string_view key) const;

 private:
  friend class Document;
  friend class Builder;
  Value(const Document* document, std::uint32_t index) : document_(document), index_(index) {}
  const detail::Node& node() const;

  const Document* document_ = nullptr;
  std::uint32_t index_ = 0;
};

class Value::Iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using pointer = const Value*;
  using reference = Value;

  Iterator() = default;
  Value operator*() const { return {document_, index_}; }
  Iterator& operator++();
  Iterator operator++(int) {
    Iterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const Iterator& other) const { return index_ == other.index_; }

 private:
  friend class Value;
  Iterator(const Document* document, std::uint32_t index) : document_(document), index_(index) {}
  const Document* document_ = nullptr;
  std::uint32_t index_ = detail::kNoNode;
};

class Document {
 public:
  Document();
  // The top-level table.
  Value root() const { return {this, 0}; }

 private:
  friend class Value;
  friend class Builder;

  // The value a table holds under a key: an open-addressed table of node indices, by the hash of
  // the parent's index and the key.
  // `slot`, when given, is where the search ended: at the value found, or at the empty slot where
  // a value under `key` would go, which index() may take while nothing else is entered.
  std::uint32_t find(std::uint32_t table, std::string_view key, std::size_t* slot = nullptr) const;
  void index(std::uint32_t node, std::optional<std::size_t> slot = {});
  // Room for `keys` keys without growing.
  void size_index_for(std::size_t keys);
  void rehash(std::size_t slots);
  void insert(std::uint32_t node);
  std::string_view key_of(const detail::Node& n) const {
    return std::string_view(characters_).substr(n.key_offset, n.key_size);
  }

  detail::NodeStore nodes_;
  std::string characters_;  // every key and string, one after another
  std::vector<DateTime> dates_;
  std::vector<std::uint32_t> slots_;
  std::size_t indexed_ = 0;
};

}  // namespace mode13::toml
