#include "authoring/settings/toml_errors.hpp"

#include <cstdio>
#include <vector>

#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kNumberForms = "numbers are written like 12, -3, 0xFF or 1.5";
constexpr std::string_view kDateForms = "dates are written like 1979-05-27, times like 07:32:00";
constexpr std::string_view kEscapes =
    "the escapes are \\b \\t \\n \\f \\r \\\" \\\\ \\uXXXX and \\UXXXXXXXX; \\\\ writes a "
    "backslash";
constexpr std::string_view kOneLine =
    "a line holds a setting (name = value), a [table] header or a # comment";

std::string code_point_label(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

bool is_bare_key_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Lines and columns of the text, as the reader counts them: columns in characters from 1.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  std::size_t line_start(int line) const {
    std::size_t pos = 0;
    for (int l = 1; l < line; ++l) {
      const auto nl = text_.find('\n', pos);
      if (nl == std::string_view::npos) return text_.size();
      pos = nl + 1;
    }
    return pos;
  }
  std::size_t offset_of(TextPosition p) const {
    std::size_t pos = line_start(p.line);
    for (int c = 1; c < p.column && pos < text_.size() && text_[pos] != '\n'; ++c) {
      const std::size_t start = pos;
      if (!next_code_point(text_, pos)) pos = start + malformed_length(text_, start);
    }
    return pos;
  }
  TextPosition position_of(std::size_t offset) const {
    TextPosition p{1, 1};
    for (std::size_t pos = 0; pos < offset && pos < text_.size();) {
      if (text_[pos] == '\n') {
        ++p.line;
        p.column = 1;
        ++pos;
        continue;
      }
      const std::size_t start = pos;
      if (!next_code_point(text_, pos)) pos = start + malformed_length(text_, start);
      ++p.column;
    }
    return p;
  }
  std::string_view line_at(std::size_t offset) const {
    const std::size_t start = text_.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t begin = offset == 0 || start == std::string_view::npos ? 0 : start + 1;
    return text_.substr(begin, text_.find('\n', begin) - begin);
  }
  std::size_t line_begin_at(std::size_t offset) const {
    const std::size_t start = offset == 0 ? std::string_view::npos : text_.rfind('\n', offset - 1);
    return start == std::string_view::npos ? 0 : start + 1;
  }

 private:
  std::string_view text_;
};

// What stands before a place: the table header in force, the brackets left open, and the string
// the place is in.
struct Scan {
  std::string header;
  bool header_is_array = false;
  std::vector<std::size_t> open;  // offsets of "[" and "{" of values not yet closed
  std::optional<std::size_t> string_start;
  bool multi_line_string = false;
};

Scan scan_to(std::string_view text, std::size_t end) {
  Scan out;
  bool line_start = true;
  std::size_t i = 0;
  while (i < end) {
    const char c = text[i];
    if (c == '\n') {
      line_start = true;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    const bool first_on_line = line_start;
    line_start = false;
    if (c == '#') {
      while (i < end && text[i] != '\n') ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      const std::string_view triple = c == '"' ? "\"\"\""sv : "'''"sv;
      const bool multi = text.substr(i, 3) == triple;
      const std::size_t start = i;
      i += multi ? 3 : 1;
      bool closed = false;
      while (i < end) {
        const char d = text[i];
        if (c == '"' && d == '\\') {
          i += 2;
          continue;
        }
        if (!multi && d == '\n') break;
        if (d == c && (!multi || text.substr(i, 3) == triple)) {
          i += multi ? 3 : 1;
          // A multi-line string may end in one or two quotes of its own before the three.
          for (int extra = 0; multi && extra < 2 && i < end && text[i] == c; ++extra) ++i;
          closed = true;
          break;
        }
        ++i;
      }
      if (!closed) {
        out.string_start = start;
        out.multi_line_string = multi;
        return out;
      }
      continue;
    }
    if (c == '[' && first_on_line && out.open.empty()) {
      const bool array = i + 1 < text.size() && text[i + 1] == '[';
      const std::size_t name = i + (array ? 2 : 1);
      const std::size_t line_end = std::min(text.find('\n', name), text.size());
      const std::size_t close = text.find(']', name);
      if (close == std::string_view::npos || close >= line_end || close >= end) return out;
      out.header = std::string(trimmed(text.substr(name, close - name)));
      out.header_is_array = array;
      i = close + (array ? 2 : 1);
      continue;
    }
    if (c == '[' || c == '{') out.open.push_back(i);
    if ((c == ']' || c == '}') && !out.open.empty()) out.open.pop_back();
    ++i;
  }
  return out;
}

// The names of a dotted key or header, quotes taken off; empty when one cannot be read simply.
std::vector<std::string> key_path(std::string_view written) {
  std::vector<std::string> out;
  while (true) {
    const auto dot = written.find('.');
    std::string_view part = trimmed(written.substr(0, dot));
    if (part.size() >= 2 && (part.front() == '"' || part.front() == '\'') &&
        part.back() == part.front())
      part = part.substr(1, part.size() - 2);
    if (part.empty() || part.find_first_of("\"'") != std::string_view::npos) return {};
    out.emplace_back(part);
    if (dot == std::string_view::npos) return out;
    written.remove_prefix(dot + 1);
  }
}

std::string joined(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& p : path) out += (out.empty() ? "" : ".") + p;
  return out;
}

// The line at which the lines before `line` give `path`, read as the reader reads them.
std::optional<int> first_given(std::string_view text, int line,
                               const std::vector<std::string>& path) {
  if (path.empty()) return std::nullopt;
  toml::table root;
  try {
    root = toml::parse(text.substr(0, Lines(text).line_start(line)));
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  const toml::node* node = &root;
  for (const std::string& name : path) {
    const toml::table* table = node->as_table();
    if (const auto* array = node->as_array(); array && !array->empty())
      table = array->back().as_table();
    if (!table) return std::nullopt;
    node = table->get(name);
    if (!node) return std::nullopt;
  }
  return static_cast<int>(node->source().begin.line);
}

struct Reading {
  std::string_view scope;
  std::string_view reason;
};

Reading split_description(std::string_view d) {
  constexpr std::string_view prefix = "Error while parsing ";
  if (!d.starts_with(prefix)) return {{}, d};
  d.remove_prefix(prefix.size());
  const auto colon = d.find(": ");
  if (colon == std::string_view::npos) return {{}, d};
  return {d.substr(0, colon), d.substr(colon + 2)};
}

// What a reader in the middle of `scope` was reading, in our words.
std::string_view scope_words(std::string_view scope) {
  if (scope == "key-value pair") return "setting";
  if (scope == "root table") return "line";
  if (scope == "array") return "list";
  if (scope == "literal string" || scope == "string" || scope == "unicode scalar sequence")
    return "string";
  if (scope.ends_with("integer") || scope.ends_with("floating-point")) return "number";
  if (scope.starts_with("date") || scope == "time") return "date or time";
  if (scope.empty()) return "file";
  return scope;  // "table header", "inline table", "key", "value", "boolean", "comment"
}

bool is_number_scope(std::string_view scope) {
  return scope.ends_with("integer") || scope.ends_with("floating-point");
}

class Describer {
 public:
  Describer(std::string_view description, TextPosition at, std::string_view text)
      : text_(text), lines_(text), at_(at), offset_(lines_.offset_of(at)) {
    const Reading r = split_description(description);
    scope_ = r.scope;
    reason_ = r.reason;
  }

  TomlProblem run() {
    TomlProblem p = describe();
    if (p.at.line == 0) p.at = at_;
    return p;
  }

 private:
  bool says(std::string_view start) const { return reason_.starts_with(start); }
  bool says_within(std::string_view part) const {
    return reason_.find(part) != std::string_view::npos;
  }

  // The character at the place: a line's end, the file's end, a control character or itself.
  bool at_line_end() const {
    return offset_ >= text_.size() || text_[offset_] == '\n' || text_[offset_] == '\r';
  }
  std::string what_stands() const {
    if (offset_ >= text_.size()) return "the end of the file";
    if (text_[offset_] == '\n' || text_[offset_] == '\r') return "the end of the line";
    std::size_t pos = offset_;
    const auto cp = next_code_point(text_, pos);
    if (!cp) return "invalid UTF-8";
    if (*cp < 0x20 || *cp == 0x7F) return code_point_label(*cp);
    const char quote = *cp == '"' ? '\'' : '"';
    return quote + std::string(text_.substr(offset_, pos - offset_)) + quote;
  }
  char32_t control_character() const {
    std::size_t pos = offset_;
    const auto cp = next_code_point(text_, pos);
    return cp ? *cp : 0;
  }

  // The word of a value around the place: what stands between blanks, punctuation and quotes.
  std::string token() const {
    const auto delimiter = [](char c) {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '[' || c == ']' ||
             c == '{' || c == '}' || c == '=' || c == '#' || c == '"' || c == '\'';
    };
    std::size_t begin = std::min(offset_, text_.size());
    while (begin > 0 && !delimiter(text_[begin - 1])) --begin;
    std::size_t end = std::min(offset_, text_.size());
    while (end < text_.size() && !delimiter(text_[end])) ++end;
    return std::string(text_.substr(begin, end - begin));
  }
  TextPosition token_start() const {
    const std::string t = token();
    std::size_t begin = std::min(offset_, text_.size());
    while (begin > 0 && text_.substr(begin, t.size()) != t) --begin;
    return lines_.position_of(begin);
  }

  // The name between the first and the last quote of the description.
  std::string_view named() const {
    const auto first = reason_.find('\'');
    const auto last = reason_.rfind('\'');
    if (first == std::string_view::npos || last <= first) return {};
    return reason_.substr(first + 1, last - first - 1);
  }

  std::string first_at(const std::vector<std::string>& path) const {
    const auto line = first_given(text_, at_.line, path);
    return line ? "first at line " + std::to_string(*line) : std::string();
  }

  // A name of a setting as written in the line of the place, with the header in force before it.
  std::vector<std::string> setting_path(std::string_view written, Scan& scan) const {
    scan = scan_to(text_, lines_.line_begin_at(offset_));
    std::vector<std::string> path = key_path(scan.header);
    if (scan.header.empty()) path.clear();
    if (!scan.header.empty() && path.empty()) return {};
    const std::vector<std::string> key = key_path(written);
    if (key.empty()) return {};
    path.insert(path.end(), key.begin(), key.end());
    return path;
  }

  TomlProblem describe() {
    if (reason_.starts_with("Encountered") && says_within("utf-8"))
      return {{}, "invalid UTF-8", "show.toml is read as UTF-8 text"};
    if (says("expected '\\n' after '\\r'"))
      return {{}, "a carriage return that ends no line", "lines end in a line feed, or CR LF"};
    if (scope_ == "string" || scope_ == "literal string") return string();
    if (scope_ == "unicode scalar sequence") return unicode_escape();
    if (scope_ == "comment")
      return {{},
              "a control character (" + code_point_label(control_character()) + ") in a comment",
              "a comment holds no control character but tab"};
    if (scope_ == "table header") return table_header();
    if (scope_ == "key-value pair") return key_value();
    if (scope_ == "key") return key();
    if (scope_ == "root table") {
      if (says("expected keys, tables"))
        return {
            {}, "unexpected " + what_stands() + " at the start of a line", std::string(kOneLine)};
    }
    if (scope_ == "array") return list();
    if (scope_ == "inline table") return inline_table();
    if (is_number_scope(scope_)) return number();
    if (scope_.starts_with("date") || scope_ == "time") return date();
    if (scope_ == "value" || scope_ == "boolean") return value();
    if (says("encountered end-of-file"))
      return {{}, "the file ends in the middle of a " + std::string(scope_words(scope_)), {}};
    return {{},
            "this " + std::string(scope_words(scope_)) + " is not valid TOML",
            std::string(kOneLine)};
  }

  TomlProblem string() {
    const bool literal = scope_ == "literal string";
    if (says("unknown escape sequence") || says("escape sequence"))
      return escape("is no escape sequence", std::string(kEscapes));
    if (says("line-ending backslashes"))
      return {{},
              "text after a line-ending backslash",
              "in a \"\"\" string a \\ at the end of a line joins it to the next; \\\\ writes a "
              "backslash"};
    const bool control = says_within("control characters");
    if ((control || says("encountered end-of-file")) && at_line_end()) {
      const Scan scan = scan_to(text_, offset_);
      const char quote = literal ? '\'' : '"';
      TomlProblem p;
      if (scan.string_start) p.at = lines_.position_of(*scan.string_start);
      p.message = "unterminated string";
      if (scan.multi_line_string)
        p.note = std::string("the file ends before its closing ") + std::string(3, quote);
      else
        p.note = std::string("it has no closing ") + quote +
                 " on its line; a string that spans "
                 "lines is written between " +
                 std::string(3, quote);
      return p;
    }
    if (control) {
      const std::string label = code_point_label(control_character());
      return {{},
              "a control character (" + label + ") in a string",
              literal ? "a '...' string takes none; write \\u" + label.substr(2) +
                            " in a \"...\" string"
                      : "write it as the escape \\u" + label.substr(2)};
    }
    if (says("encountered end-of-file"))
      return {{}, "unterminated string", "the file ends before its closing quote"};
    return {{}, "this string is not valid TOML", std::string(kEscapes)};
  }

  // The escape sequence from its backslash, up to the place.
  TomlProblem escape(const std::string& what, const std::string& note) {
    const std::size_t line_begin = lines_.line_begin_at(offset_);
    if (text_.empty()) return {{}, "a malformed escape sequence " + what, note};
    std::size_t slash = std::min(offset_, text_.size() - 1);
    while (slash > line_begin && text_[slash] != '\\') --slash;
    if (text_[slash] != '\\') return {{}, "a malformed escape sequence " + what, note};
    std::size_t end = slash + 1;
    while (end < text_.size() && end <= offset_ && text_[end] != '"' && text_[end] != '\n' &&
           end - slash < 10)
      ++end;
    if (end == slash + 1) ++end;
    return {lines_.position_of(slash),
            "\"" + std::string(text_.substr(slash, end - slash)) + "\" " + what, note};
  }

  TomlProblem unicode_escape() {
    if (says("expected hex digit"))
      return escape("is an incomplete escape", "\\u takes 4 hexadecimal digits, \\U takes 8");
    if (says_within("surrogates"))
      return escape("is half of a UTF-16 pair, not a character",
                    "write the character itself, or \\U and its code point");
    if (says_within("greater than U+10FFFF"))
      return escape("is beyond the last character, U+10FFFF", {});
    return escape("is not a valid escape", std::string(kEscapes));
  }

  TomlProblem table_header() {
    const std::string name(named());
    const std::vector<std::string> path = key_path(name);
    if (says("cannot redefine existing table"))
      return {{}, "[" + name + "] appears twice", first_at(path)};
    if (says("cannot redefine existing")) {
      const bool to_array = reason_.ends_with("as array-of-tables");
      const bool was_array = says("cannot redefine existing array");
      const std::string header = to_array ? "[[" + name + "]]" : "[" + name + "]";
      const auto line = first_given(text_, at_.line, path);
      return {{},
              header + " would make " + name + (to_array ? " a list of tables" : " a table") +
                  ", but " + name +
                  (was_array                       ? " is already a list"
                   : says_within("existing table") ? " is already a table"
                                                   : " is already a setting"),
              line ? "given at line " + std::to_string(*line) : std::string()};
    }
    if (says("cannot insert")) {
      std::vector<std::string> table = path;
      if (!table.empty()) table.pop_back();
      while (!table.empty() && !first_given(text_, at_.line, table)) table.pop_back();
      return {{at_.line, 1},
              "[" + name + "] adds to the table " + joined(table) + ", which is complete",
              table.empty() ? std::string()
                            : "line " + std::to_string(*first_given(text_, at_.line, table)) +
                                  " writes it whole as { ... }"};
    }
    if (says("expected ']'"))
      return {{},
              at_line_end() ? "the table header has no closing \"]\""
                            : "expected \"]\" to close the table header, not " + what_stands(),
              "a table header is written [name]"};
    if (says("tables with blank bare keys"))
      return {{}, "a table header needs a name", "a table header is written [name]"};
    if (says("expected a comment or whitespace"))
      return {{},
              "unexpected " + what_stands() + " after the table header",
              "a [table] header stands on a line of its own"};
    if (says("encountered end-of-file"))
      return {{}, "the table header has no closing \"]\"", "a table header is written [name]"};
    return {{}, "this table header is not valid TOML", "a table header is written [name]"};
  }

  TomlProblem key_value() {
    if (says("expected '='"))
      return {{},
              "expected \"=\" after the setting's name, not " + what_stands(),
              "a setting is written name = value; a name with blanks in it is written in quotes"};
    if (says("expected value"))
      return {{},
              at_line_end() ? "the setting has no value after \"=\""
                            : "expected a value after \"=\", not " + what_stands(),
              "a setting is written name = value"};
    if (says("expected a comment or whitespace"))
      return {{},
              "unexpected " + what_stands() + " after the value",
              "one setting to a line; a comment begins with #"};
    if (says("cannot redefine existing") && says_within("as dotted key-value pair"))
      return dotted_key();
    if (says("cannot redefine existing")) {
      const std::string written(named());
      Scan scan;
      const std::vector<std::string> path = setting_path(written, scan);
      TomlProblem p;
      // The place of the name, rather than of the value after it.
      const std::string_view line = lines_.line_at(offset_);
      const std::size_t begin = lines_.line_begin_at(offset_);
      const auto found = line.substr(0, offset_ - begin).rfind(written);
      if (found != std::string_view::npos) p.at = lines_.position_of(begin + found);
      const bool in_inline_table = !scan.open.empty();
      p.message = (path.empty() || in_inline_table ? written : joined(path)) + " appears twice";
      if (!in_inline_table) p.note = first_at(path);
      if (p.note.empty() && found != std::string_view::npos) {
        const auto earlier = line.substr(0, found).find(written);
        if (earlier != std::string_view::npos)
          p.note = "first at column " + std::to_string(lines_.position_of(begin + earlier).column);
      }
      return p;
    }
    if (says("encountered end-of-file"))
      return {{}, "the setting has no value after \"=\"", "a setting is written name = value"};
    return {{}, "this setting is not valid TOML", "a setting is written name = value"};
  }

  // "a.b = 1" where a is a value, or a table written whole as { ... }.
  TomlProblem dotted_key() {
    std::size_t end = offset_;
    while (end < text_.size() && is_bare_key_character(text_[end])) ++end;
    const std::size_t begin = lines_.line_begin_at(offset_);
    Scan scan;
    const std::string written(trimmed(text_.substr(begin, end - begin)));
    const std::vector<std::string> path = setting_path(written, scan);
    const std::string name = path.empty() ? written : joined(path);
    std::string line;
    if (const auto l = first_given(text_, at_.line, path)) line = std::to_string(*l);
    if (says_within("existing table"))
      return {{},
              "this adds to the table " + name + ", which is complete",
              line.empty() ? "it is written whole as { ... }"
                           : "line " + line + " writes it whole as { ... }"};
    return {{},
            name + " already has a value, so it takes no settings of its own",
            line.empty() ? std::string() : "first at line " + line};
  }

  TomlProblem key() {
    if (says("multi-line strings are prohibited"))
      return {{}, "a name cannot be a \"\"\" string", "write it in single quotes \"...\""};
    if (says("expected bare key"))
      return {{},
              "expected a name, not " + what_stands(),
              "a name is made of letters, digits, _ and -, or written in quotes"};
    return {{},
            "this name is not valid TOML",
            "a name is made of letters, digits, _ and -, or written in quotes"};
  }

  TomlProblem list() {
    if (says("expected comma or closing ']'"))
      return {{},
              "expected \",\" or \"]\" in the list, not " + what_stands(),
              "the items of a list are separated by commas"};
    if (says("expected value or closing ']'"))
      return {{}, "a comma with no item before it", "the items of a list are separated by commas"};
    if (says("encountered end-of-file")) {
      const Scan scan = scan_to(text_, offset_);
      TomlProblem p{{}, "the list has no closing \"]\"", "it runs to the end of the file"};
      if (!scan.open.empty()) p.at = lines_.position_of(scan.open.back());
      return p;
    }
    return {{}, "this list is not valid TOML", "a list is written [1, 2, 3]"};
  }

  TomlProblem inline_table() {
    const std::string form = "an inline table is written { name = value, ... } on one line";
    if (says("expected key-value pair, saw closing '}'"))
      return {{}, "a comma before \"}\"", "an inline table takes no comma after its last setting"};
    if (says("expected key-value pair or closing '}'"))
      return {{}, "a comma with no setting before it", form};
    if (says("expected comma or closing '}'"))
      return {{}, "expected \",\" or \"}\" in the inline table, not " + what_stands(), form};
    if (says("expected key or closing '}'") || says("encountered end-of-file"))
      return {{},
              at_line_end() ? "the inline table has no closing \"}\" on its line"
                            : "expected a setting or \"}\", not " + what_stands(),
              form};
    return {{}, "this inline table is not valid TOML", form};
  }

  TomlProblem number() {
    const std::string t = token();
    TomlProblem p{token_start(), "\"" + t + "\" is not a number", std::string(kNumberForms)};
    if (says("leading zeroes"))
      p.note = "a number does not start with 0: write 7, not 07";
    else if (says_within("underscores"))
      p.note = "an underscore stands only between two digits";
    else if (says_within("representable in 64 bits") || says_within("exceeds length limit") ||
             says_within("exceeeds maximum length"))
      p.message = "\"" + t + "\" is too large a number";
    else if (says("hexadecimal floating-point"))
      p.note = "a hexadecimal number is a whole number";
    else if (scope_ == "hexadecimal integer" || scope_ == "octal integer" ||
             scope_ == "binary integer")
      p.note = "0x is followed by hexadecimal digits, 0o by octal and 0b by binary digits";
    else if (scope_ == "floating-point")
      p.note = "a decimal point and an exponent need digits after them: 1.5, 2e3";
    return p;
  }

  TomlProblem date() {
    const std::string t = token();
    TomlProblem p{token_start(), "\"" + t + "\" is not a date or time", std::string(kDateForms)};
    if (says("expected month between")) p.note = "the month is 1-12";
    if (says("expected day between 1 and ")) {
      std::string_view days =
          reason_.substr(std::string_view("expected day between 1 and ").size());
      p.note = "this month has " + std::string(days.substr(0, days.find(' '))) + " days";
    }
    if (says("expected hour between")) p.note = "the hour is 0-23";
    if (says("expected minute between")) p.note = "the minute is 0-59";
    if (says("expected second between")) p.note = "the second is 0-59";
    return p;
  }

  TomlProblem value() {
    if (says("unexpected control character"))
      return {{},
              "a control character (" + code_point_label(control_character()) +
                  ") where a value should be",
              "a setting is written name = value"};
    if (says("exceeded maximum nested value depth"))
      return {{}, "the values nest too deep here", {}};
    const std::string t = token();
    if (says("numeric value too long"))
      return {token_start(), "\"" + t + "\" is too long for a number", std::string(kNumberForms)};
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const bool word = !t.empty() && (letter(t[0]) || (t[0] == '_' && t.size() > 1 && letter(t[1])));
    if (word)
      return {token_start(), t + " is not a value",
              "a string is written in quotes, \"" + t + "\"; true and false in small letters"};
    if (says("encountered end-of-file") && t.empty())
      return {{}, "the setting has no value", "a setting is written name = value"};
    const bool date = !t.empty() && t[0] >= '0' && t[0] <= '9' &&
                      (t.find(':') != std::string::npos || (t.size() > 4 && t[4] == '-'));
    return {token_start(), "\"" + t + "\" is not a value",
            std::string(date ? kDateForms : kNumberForms)};
  }

  std::string_view text_;
  Lines lines_;
  TextPosition at_;
  std::size_t offset_;
  std::string_view scope_;
  std::string_view reason_;
};

}  // namespace

TomlProblem describe_toml_error(std::string_view description, TextPosition at,
                                std::string_view text) {
  return Describer(description, at, text).run();
}

std::optional<toml::table> read_toml(std::string_view text, const std::string& shown_name,
                                     Diagnostics& diagnostics) {
  try {
    return toml::parse(text, std::string_view(shown_name));
  } catch (const toml::parse_error& e) {
    const auto& at = e.source().begin;
    const TomlProblem p = describe_toml_error(
        e.description(), {static_cast<int>(at.line), static_cast<int>(at.column)}, text);
    diagnostics.error({shown_name, p.at.line, p.at.column}, p.message, p.note);
    return std::nullopt;
  }
}

}  // namespace mode13::authoring
