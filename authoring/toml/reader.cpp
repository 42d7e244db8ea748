/*
 * Parses TOML text into a Document and stops at the first problem. run() sends each line to
 * header() or line_entry(); a setting then goes through key(), place_key() and value(). key()
 * leaves its names in parts_, from which place_key() and place_header() work, so no other key may
 * be read in between. While a value is read, the open_ stack holds the brackets around it, and
 * `next` and `item` carry from step to step what is due and which node it fills. A false means
 * that reading ends, and callers pass it straight up.
 */
#include "authoring/toml/reader.hpp"

#include "authoring/toml/bare_values.hpp"
#include "authoring/toml/reader_state.hpp"
#include "authoring/toml/strings.hpp"

namespace mode13::toml {

using detail::kNoNode;
using detail::Origin;

namespace {

constexpr std::string_view kOneLine =
    "a line holds a setting (name = value), a [table] header or a # comment";
constexpr std::string_view kNameValue = "a setting is written name = value";
constexpr std::string_view kValueForms =
    "a value is a string in quotes, a number, true or false, a date, [ a list ] or { a table }";
constexpr std::string_view kNameForm =
    "a name is made of letters, digits, _ and -, or written in quotes";
constexpr std::string_view kListForm = "the items of a list are separated by commas";
constexpr std::string_view kInlineForm =
    "an inline table is written { name = value, ... } on one line";

bool is_bare_key_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool begins_key(char c) {
  return is_bare_key_character(c) || c == '"' || c == '\'';
}

// Wider than what TOML accepts: .5 or a bare word passes here, so that read_bare_value() judges
// the whole of it.
bool begins_bare_value(char c) {
  return is_bare_key_character(c) || c == '+' || c == '.' || c == ':';
}

bool begins_value(char c) {
  return begins_bare_value(c) || c == '"' || c == '\'' || c == '[' || c == '{';
}

}  // namespace

bool Reader::run() {
  b_.size_index_for(c_.text());
  c_.skip_byte_order_mark();
  while (true) {
    c_.skip_blanks();
    if (c_.at_end()) return true;
    // This takes empty lines and also the line break that header() and line_entry() stop in front
    // of.
    if (c_.skip_newline()) continue;
    const char ch = c_.peek();
    if (ch == '#') {
      if (!c_.comment()) return false;
    } else if (ch == '[') {
      if (!header()) return false;
    } else if (begins_key(ch)) {
      if (!line_entry()) return false;
    } else {
      return c_.unexpected("unexpected ", " at the start of a line", std::string(kOneLine));
    }
  }
}

bool Reader::header() {
  const Position at = c_.position();
  c_.advance();
  // The second bracket must follow at once. In "[ [a]]" the blank makes this a plain header, and
  // key() then meets a "[" where it needs a name.
  const bool array = c_.peek() == '[';
  if (array) c_.advance();
  const std::string close = array ? "]]" : "]";
  const std::string form = array ? "a header of a list of tables is written [[name]]"
                                 : "a table header is written [name]";
  c_.skip_blanks();
  if (c_.peek() == ']' || c_.at_line_end() || c_.peek() == '#')
    return c_.fail(c_.position(), "a table header needs a name", form);
  if (!key()) return false;
  // key() has skipped the blanks before the first bracket, but none are skipped between the two,
  // so "[[a] ]" fails.
  for (std::size_t k = 0; k < close.size(); ++k) {
    if (c_.peek() == ']') {
      c_.advance();
      continue;
    }
    if (c_.at_line_end() || c_.peek() == '#')
      return c_.fail(c_.position(), "the table header has no closing \"" + close + "\"", form);
    return c_.unexpected("expected \"" + close + "\" to close the table header, not ", "", form);
  }
  // The table is placed only once the closing brackets are read. "[a]]" gets this far and fails
  // below on the bracket left over.
  if (!place_header(array, at)) return false;
  if (!c_.skip_blanks_and_comment()) return false;
  if (!c_.at_line_end())
    return c_.unexpected("unexpected ", " after the table header",
                         "a [table] header stands on a line of its own");
  return true;
}

bool Reader::line_entry() {
  std::uint32_t target = kNoNode;
  // entry() creates the node and value() fills it, so the order matters.
  if (!entry(current_, false, target) || !value(target)) return false;
  if (!c_.skip_blanks_and_comment()) return false;
  if (!c_.at_line_end())
    return c_.unexpected("unexpected ", " after the value",
                         "one setting to a line; a comment begins with #");
  return true;
}

bool Reader::key() {
  // parts_ is not emptied, so that its strings can be reused. Only the first part_count_ entries
  // belong to this key; those after them are left from longer ones.
  part_count_ = 0;
  while (true) {
    c_.skip_blanks();
    if (part_count_ == parts_.size()) parts_.emplace_back();
    Part& part = parts_[part_count_];
    part.name.clear();
    part.at = c_.position();
    const char ch = c_.peek();
    // Digits are ordinary name characters, so 3.14 as a key is two names, 3 and 14.
    if (is_bare_key_character(ch)) {
      const std::string_view text = c_.text();
      std::size_t end = c_.offset();
      while (end < text.size() && is_bare_key_character(text[end])) ++end;
      part.name.assign(text.substr(c_.offset(), end - c_.offset()));
      c_.advance(end - c_.offset());
    } else if (ch == '"' || ch == '\'') {
      if (!read_string(c_, part.name, true)) return false;
    } else {
      return c_.unexpected("expected a name, not ", "", std::string(kNameForm));
    }
    ++part_count_;
    c_.skip_blanks();
    // Whatever else follows is for the caller to judge, with the blanks already skipped. After a
    // dot the loop demands another name, so "a. = 1" fails.
    if (c_.peek() != '.') return true;
    part.dot = c_.position();
    c_.advance();
  }
}

bool Reader::entry(std::uint32_t table, bool in_inline, std::uint32_t& target) {
  const Position key_at = c_.position();
  if (!key()) return false;
  // For "a b = 1", key() stops at the b, which is why the note speaks of blanks.
  if (c_.peek() != '=')
    return c_.unexpected(
        "expected \"=\" after the setting's name, not ", "",
        std::string(kNameValue) + "; a name with blanks in it is written in quotes");
  c_.advance();
  c_.skip_blanks();
  if (c_.at_line_end() || c_.peek() == '#')
    return c_.fail(c_.position(), "the setting has no value after \"=\"", std::string(kNameValue));
  const char ch = c_.peek();
  if (!begins_value(ch)) {
    // A bracket, comma or equals sign where the value should be says that the setting is cut
    // short; any other character is a value written wrongly.
    const bool punctuation = ch == ']' || ch == '}' || ch == ',' || ch == '=';
    return c_.unexpected("expected a value after \"=\", not ", "",
                         std::string(punctuation ? kNameValue : kValueForms));
  }
  // Placing comes after the checks above, so a setting without a value is reported as such before
  // its name is looked at in the table.
  target = place_key(table, in_inline, key_at);
  return target != kNoNode;
}

// A value and everything in it. Lists and inline tables nest by the stack of those still open,
// not by recursion: each step either reads the value that `target` awaits, or what follows a
// value in the list or inline table that holds it.
bool Reader::value(std::uint32_t target) {
  // For [1, [2]] the outer list is pushed and 1 is read; the comma leads to the inner list, which
  // is pushed and gets 2. The first "]" pops the inner list, the second the outer one, and with
  // the stack empty the value is done.
  open_.clear();
  Next next = Next::value;
  while (true) {
    if (next == Next::value) {
      const char ch = c_.peek();
      if (ch == '[' || ch == '{') {
        // `target` goes in by value as the node to open and by reference to receive the first
        // item, so overwriting it does not disturb open().
        if (!open(target, next, target)) return false;
        continue;
      }
      if (!scalar(target)) return false;
      next = Next::after_value;
      continue;
    }
    if (open_.empty()) return true;
    if (!after_item(next, target)) return false;
  }
}

bool Reader::open(std::uint32_t target, Next& next, std::uint32_t& item) {
  const Position at = c_.position();
  // Depth is checked before the node is changed or pushed, from the parent, since the node itself
  // is not yet a list or table.
  if (!may_nest(b_.node(target).parent, at)) return false;
  const bool table = c_.peek() == '{';
  detail::Node& n = b_.node(target);
  n.type = table ? Type::table : Type::array;
  n.origin = table ? Origin::inline_table : Origin::array;
  n.payload.children = {kNoNode, kNoNode};
  open_.push_back(target);
  c_.advance();
  if (!table) return list_item(next, item);
  c_.skip_blanks();
  // The one place where "}" may stand instead of a setting: {} is an empty table. `item` is then
  // left alone, as after_value does not need it.
  if (c_.peek() == '}') {
    close(next);
    return true;
  }
  next = Next::value;
  return inline_entry(item);
}

// After a list's "[" or a comma: its next item, or its end.
bool Reader::list_item(Next& next, std::uint32_t& item) {
  if (!skip_in_list()) return false;
  const std::uint32_t list = open_.back();
  const char ch = c_.peek();
  // This is also reached after a comma, so [1, 2, ] is accepted and has two items. [1,,2] fails at
  // its second comma.
  if (ch == ']') {
    close(next);
    return true;
  }
  // Reported where the list begins, since the end of the file would not show which list is open.
  if (c_.at_end())
    return c_.fail(b_.value(list).position(), "the list has no closing \"]\"",
                   "it runs to the end of the file");
  if (ch == ',')
    return c_.fail(c_.position(), "a comma with no item before it", std::string(kListForm));
  if (!begins_value(ch))
    return c_.unexpected("expected a value or \"]\" in the list, not ", "",
                         ch == '}' ? std::string(kListForm) : std::string(kValueForms));
  // The node is added only once a value is known to begin here, so a comma before "]" leaves no
  // empty item behind.
  item = b_.add_item(list, c_.position());
  next = Next::value;
  return true;
}

// After an inline table's "{" or a comma, and the blanks after them: its next setting.
bool Reader::inline_entry(std::uint32_t& item) {
  const char ch = c_.peek();
  if (c_.at_line_end() || ch == '#')
    return c_.fail(c_.position(), "the inline table has no closing \"}\" on its line",
                   std::string(kInlineForm));
  if (ch == ',')
    return c_.fail(c_.position(), "a comma with no setting before it", std::string(kInlineForm));
  if (!begins_key(ch))
    return c_.unexpected("expected a setting or \"}\", not ", "", std::string(kInlineForm));
  return entry(open_.back(), true, item);
}

// After a value in a list or inline table: a comma and the next one, or the closing bracket.
bool Reader::after_item(Next& next, std::uint32_t& item) {
  // The innermost bracket still open decides the rules: a list may run over several lines, an
  // inline table may not. The local name hides the method open().
  const std::uint32_t open = open_.back();
  if (b_.node(open).type == Type::array) {
    if (!skip_in_list()) return false;
    if (c_.peek() == ',') {
      c_.advance();
      return list_item(next, item);
    }
    if (c_.peek() == ']') {
      close(next);
      return true;
    }
    if (c_.at_end())
      return c_.fail(b_.value(open).position(), "the list has no closing \"]\"",
                     "it runs to the end of the file");
    return c_.unexpected("expected \",\" or \"]\" in the list, not ", "", std::string(kListForm));
  }
  c_.skip_blanks();
  if (c_.peek() == ',') {
    c_.advance();
    c_.skip_blanks();
    // Caught here for its own message; inline_entry() would only say that "}" is unexpected.
    if (c_.peek() == '}')
      return c_.fail(c_.position(), "a comma before \"}\"",
                     "an inline table takes no comma after its last setting");
    next = Next::value;
    return inline_entry(item);
  }
  if (c_.peek() == '}') {
    close(next);
    return true;
  }
  if (c_.at_line_end() || c_.peek() == '#')
    return c_.fail(c_.position(), "the inline table has no closing \"}\" on its line",
                   std::string(kInlineForm));
  return c_.unexpected("expected \",\" or \"}\" in the inline table, not ", "",
                       std::string(kInlineForm));
}

// Needs the cursor on the closing bracket and open_ not empty. The closed list or table is itself
// a value, so what follows it is read by the rules of the one around it.
void Reader::close(Next& next) {
  c_.advance();
  b_.node(open_.back()).complete = true;
  open_.pop_back();
  next = Next::after_value;
}

bool Reader::scalar(std::uint32_t target) {
  const char ch = c_.peek();
  if (ch == '"' || ch == '\'') {
    // The string is read straight into the document's shared characters, so its start has to be
    // noted before reading adds to them.
    const std::size_t offset = b_.characters().size();
    if (!read_string(c_, b_.characters(), false)) return false;
    b_.set_string(target, offset);
    return true;
  }
  BareValue v;
  if (!read_bare_value(c_, v)) return false;
  detail::Node& n = b_.node(target);
  switch (v.type) {
    case Type::integer:
      n.type = Type::integer;
      n.payload.integer = v.integer;
      break;
    case Type::floating:
      n.type = Type::floating;
      n.payload.floating = v.floating;
      break;
    case Type::boolean:
      n.type = Type::boolean;
      n.payload.boolean = v.boolean;
      break;
    // What is neither number nor boolean is stored as a date or time, which lives in the
    // document's dates and not in the node.
    default:
      b_.set_date_time(target, v.date_time);
      break;
  }
  return true;
}

// Blanks, line breaks and comments, which may stand anywhere between a list's items.
bool Reader::skip_in_list() {
  while (true) {
    c_.skip_blanks();
    // A comment is followed by another round, so runs of comments and empty lines are skipped
    // together. False comes only from a comment that fails.
    if (c_.skip_newline()) continue;
    if (c_.peek() != '#') return true;
    if (!c_.comment()) return false;
  }
}

std::optional<Document> read(std::string_view text, Problem& problem, const ReadOptions& options) {
  // Clears what an earlier read may have left, as the caller can pass the same Problem again.
  problem = {};
  // Every node, key and string is counted in 32 bits.
  if (text.size() >= 0xFFFFFFF0u) {
    problem.at = {1, 1};
    problem.message = std::string(options.name) + " is too large to read";
    return std::nullopt;
  }
  Document document;
  // The Reader refers to `document` and is a temporary, so it is gone before the document is moved
  // out. After a problem the half-built document is dropped and the caller gets nothing of it.
  if (!Reader(text, document, problem, options).run()) return std::nullopt;
  return document;
}

}  // namespace mode13::toml
