// Which table a key or a header names, and what the text may add to a table once it is given:
//
// - a header [a.b] defines b, and a too unless a header of its own follows ([a] after [a.b] is
//   allowed once); a header of a table already given is an error;
// - [[a]] adds a table to the list of tables a; the headers and keys below it fill that table;
// - a dotted key a.b = 1 defines a within the table it is written in, and later dotted keys there
//   may add to a; a header may add tables below a but may not define a itself;
// - a table written whole as { ... } and a list written [ ... ] are complete: nothing adds to them.

#include "authoring/toml/reader_state.hpp"

namespace mode13::toml {

using detail::kNoNode;
using detail::Node;
using detail::Origin;

std::string Reader::name_of(std::size_t last, bool in_inline) const {
  std::string out = in_inline ? std::string() : current_path_;
  for (std::size_t k = 0; k <= last; ++k) {
    if (!out.empty()) out += '.';
    out += parts_[k].name;
  }
  return out;
}

std::string Reader::first_given(std::uint32_t n, Position again, bool in_inline) {
  const Node& node = b_.node(n);
  if (in_inline && static_cast<int>(node.key_line) == again.line)
    return "first at column " + std::to_string(node.key_column);
  return "first at line " + std::to_string(node.key_line);
}

bool Reader::may_nest(std::uint32_t parent, Position at) {
  const int most = options_.most_nesting;
  if (most <= 0) return true;
  int depth = 1;  // of the new table or list
  for (std::uint32_t p = parent; p != 0 && depth <= most; p = b_.node(p).parent) ++depth;
  if (depth <= most) return true;
  return c_.fail_nesting(at, depth, most);
}

std::uint32_t Reader::place_key(std::uint32_t table, bool in_inline, Position key_at) {
  const auto fail = [&](std::string message, std::string note) {
    c_.fail(key_at, std::move(message), std::move(note));
    return kNoNode;
  };
  for (std::size_t k = 0; k + 1 < part_count_; ++k) {
    const Part& part = parts_[k];
    const std::uint32_t child = b_.find(table, part.name);
    if (child == kNoNode) {
      if (!may_nest(table, part.dot)) return kNoNode;
      table = b_.add_entry(table, part.name, part.at, part.at, Type::table, Origin::dotted);
      continue;
    }
    const Node& n = b_.node(child);
    if (n.type == Type::table && n.origin == Origin::dotted) {
      table = child;
      continue;
    }
    // The names for the message, made only once there is one to give.
    const std::string name = name_of(k, in_inline);
    const std::string line = std::to_string(n.key_line);
    if (n.type == Type::table && n.origin == Origin::inline_table) {
      return fail("this adds to the table " + name + ", which is complete",
                  "line " + line + " writes it whole as { ... }");
    } else if (n.type == Type::table) {
      return fail(
          "this adds to the table " + name + ", which the header at line " + line + " makes",
          "a table that a header makes takes its settings below a header of its own, [" + name +
              "]");
    } else if (n.type == Type::array) {
      return fail(name + " is a list, so it takes no settings of its own", "first at line " + line);
    } else {
      return fail(name + " already has a value, so it takes no settings of its own",
                  "first at line " + line);
    }
  }
  const Part& last = parts_[part_count_ - 1];
  if (const std::uint32_t given = b_.find(table, last.name); given != kNoNode)
    return fail(name_of(part_count_ - 1, in_inline) + " appears twice",
                first_given(given, key_at, in_inline));
  return b_.add_entry(table, last.name, last.at, c_.position(), Type::table, Origin::value);
}

bool Reader::place_header(bool array, Position at) {
  std::uint32_t table = 0;
  std::string path;
  const auto header_text = [&] {
    std::string all;
    for (std::size_t k = 0; k < part_count_; ++k) all += (k ? "." : "") + parts_[k].name;
    return array ? "[[" + all + "]]" : "[" + all + "]";
  };
  // Where a header's table or list at part k would nest too deep: at the dot before its name.
  const auto nest_at = [&](std::size_t k) { return k == 0 ? parts_[0].at : parts_[k - 1].dot; };
  // A new table at the end of the list of tables `list`, placed at the header and its last name.
  const auto add_element = [&](std::uint32_t list) {
    if (!may_nest(list, at)) return kNoNode;
    const std::uint32_t element = b_.add_item(list, at);
    Node& n = b_.node(element);
    n.origin = Origin::element;
    n.key_line = static_cast<std::uint32_t>(parts_[part_count_ - 1].at.line);
    n.key_column = static_cast<std::uint32_t>(parts_[part_count_ - 1].at.column);
    return element;
  };
  for (std::size_t k = 0; k + 1 < part_count_; ++k) {
    const Part& part = parts_[k];
    path += (k ? "." : "") + part.name;
    const std::uint32_t child = b_.find(table, part.name);
    if (child == kNoNode) {
      if (!may_nest(table, nest_at(k))) return false;
      table = b_.add_entry(table, part.name, part.at, at, Type::table, Origin::implicit);
      continue;
    }
    const Node& n = b_.node(child);
    const std::string line = std::to_string(n.key_line);
    if (n.type == Type::table && n.origin == Origin::inline_table)
      return c_.fail(at, header_text() + " adds to the table " + path + ", which is complete",
                     "line " + line + " writes it whole as { ... }");
    if (n.type == Type::table) {
      table = child;
    } else if (n.origin == Origin::table_array) {
      table = n.payload.children.last;  // the latest of its tables
    } else if (n.type == Type::array) {
      return c_.fail(at, header_text() + " adds to the list " + path + ", which is complete",
                     "line " + line + " writes it whole as [ ... ]");
    } else {
      return c_.fail(
          at,
          header_text() + " would make " + path + " a table, but " + path + " is already a setting",
          "given at line " + line);
    }
  }
  const Part& last = parts_[part_count_ - 1];
  path += (part_count_ > 1 ? "." : "") + last.name;
  const std::uint32_t given = b_.find(table, last.name);
  if (given != kNoNode) {
    Node& n = b_.node(given);
    const std::string line = std::to_string(n.key_line);
    const std::string was = n.type == Type::table   ? "a table"
                            : n.type == Type::array ? "a list"
                                                    : "a setting";
    if (!array && n.type == Type::table) {
      if (n.origin != Origin::implicit)
        return c_.fail(at, header_text() + " appears twice", "first at line " + line);
      // Made by a header below it, and now given a header of its own.
      n.origin = Origin::header;
      n.line = static_cast<std::uint32_t>(at.line);
      n.column = static_cast<std::uint32_t>(at.column);
      n.key_line = static_cast<std::uint32_t>(last.at.line);
      n.key_column = static_cast<std::uint32_t>(last.at.column);
      table = given;
    } else if (array && n.origin == Origin::table_array) {
      table = add_element(given);
      if (table == kNoNode) return false;
    } else if (array && n.type == Type::array) {
      return c_.fail(at, header_text() + " adds to the list " + path + ", which is complete",
                     "line " + line + " writes it whole as [ ... ]");
    } else {
      return c_.fail(at,
                     header_text() + " would make " + path +
                         (array ? " a list of tables" : " a table") + ", but " + path +
                         " is already " + was,
                     "given at line " + line);
    }
  } else if (!array) {
    if (!may_nest(table, nest_at(part_count_ - 1))) return false;
    table = b_.add_entry(table, last.name, last.at, at, Type::table, Origin::header);
  } else {
    if (!may_nest(table, nest_at(part_count_ - 1))) return false;
    const std::uint32_t list =
        b_.add_entry(table, last.name, last.at, at, Type::array, Origin::table_array);
    table = add_element(list);
    if (table == kNoNode) return false;
  }
  current_ = table;
  current_path_ = std::move(path);
  return true;
}

}  // namespace mode13::toml
