#include "authoring/settings/toml_screen.hpp"

#include <string>
#include <vector>

namespace mode13::authoring {

namespace {

bool is_key_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

class Screen {
 public:
  Screen(std::string_view text, const std::string& shown, Diagnostics& diagnostics)
      : text_(text), shown_(shown), diagnostics_(diagnostics) {}

  bool run() {
    while (pos_ < text_.size() && ok_) step();
    return ok_;
  }

 private:
  enum class Context { line_start, key, value, after_value };

  char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  void fail(const std::string& message, const std::string& note = {}) {
    diagnostics_.error({shown_, line_, column_}, message, note);
    ok_ = false;
  }

  // Moves past one byte; the column counts characters, so continuation bytes add none.
  void advance() {
    const char c = text_[pos_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column_;
    }
  }

  void nest(int depth) {
    if (depth > kMostTomlNesting)
      fail("show.toml nests " + std::to_string(depth) + " levels deep here; more than " +
               std::to_string(kMostTomlNesting) + " are refused",
           "a show's settings nest three deep: [cycling] slots = [{ slot = 0 }]");
  }

  int depth() const { return header_depth_ + keys_ + static_cast<int>(open_.size()); }

  void skip_comment() {
    while (pos_ < text_.size() && text_[pos_] != '\n') advance();
  }

  // A string from its opening quote; a single-line one also ends at the line's end, where the
  // reader reports it.
  void skip_string() {
    const char quote = text_[pos_];
    const bool multi_line = at(pos_ + 1) == quote && at(pos_ + 2) == quote;
    for (int i = 0; i < (multi_line ? 3 : 1); ++i) advance();
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\\' && quote == '"') {
        advance();
        // The reader asks whether the character after a backslash, or after the blanks and line
        // breaks that a line-ending backslash skips, is a blank, and its table of blanks beyond
        // ASCII is incomplete.
        const bool line_ending =
            multi_line && (is_blank(at(pos_)) || at(pos_) == '\n' || at(pos_) == '\r');
        while (line_ending && (is_blank(at(pos_)) || at(pos_) == '\n' || at(pos_) == '\r'))
          advance();
        if (static_cast<unsigned char>(at(pos_)) >= 0x80)
          return fail("a character beyond ASCII right after a backslash in a string",
                      "write \\uXXXX for it there");
        if (!line_ending && pos_ < text_.size()) advance();
        continue;
      }
      if (c == '\n' && !multi_line) return;
      if (c == quote && (!multi_line || (at(pos_ + 1) == quote && at(pos_ + 2) == quote))) {
        // A multi-line string may end in one or two quotes of its own before the three.
        int run = 0;
        while (at(pos_) == quote && run < (multi_line ? 5 : 1)) {
          advance();
          ++run;
        }
        return;
      }
      advance();
    }
  }

  // A table header from its "[": the name must begin as a key does.
  void header() {
    advance();
    const bool array = at(pos_) == '[';
    if (array) advance();
    bool blank = false;
    while (is_blank(at(pos_))) {
      advance();
      blank = true;
    }
    const char c = at(pos_);
    const bool end = pos_ >= text_.size();  // the reader reports the end itself
    if (!(end || is_key_character(c) || c == '"' || c == '\'' || c == ']' ||
          (c == '[' && !array && !blank))) {
      fail("a table header needs a name: [name] or [[name]]");
      return;
    }
    header_depth_ = 1 + (array ? 1 : 0);
    nest(header_depth_);
    while (ok_ && pos_ < text_.size() && at(pos_) != ']' && at(pos_) != '\n') {
      const char d = at(pos_);
      if ((d == '"' || d == '\'') && opens_string(true)) {
        skip_string();
      } else if (d == '.') {
        nest(++header_depth_);
        advance();
      } else if (static_cast<unsigned char>(d) >= 0x80) {
        beyond_ascii();
      } else {
        advance();
      }
    }
    context_ = Context::after_value;
  }

  // Whether the quote at pos_ opens a string: only where a key or a value can begin. A quote
  // right after a bare value or key ("1\"...") is part of it for the reader, which reads on
  // through what follows as bare text.
  bool opens_string(bool in_key) const {
    if (pos_ == 0) return true;
    const char before = text_[pos_ - 1];
    return is_blank(before) || before == '\n' || before == '\r' || before == '=' || before == '[' ||
           before == '{' || before == ',' || (in_key && before == '.');
  }

  bool is_digit_at(std::size_t i) const { return at(i) >= '0' && at(i) <= '9'; }

  static bool ends_value(char c) {
    return is_blank(c) || c == '\n' || c == '\r' || c == ',' || c == ']' || c == '}' || c == '#';
  }

  // Values that the reader takes for a date and time, and then takes the time's next character
  // for granted (reading past it otherwise): a date followed by a "T" and no digit; or ten
  // characters, underscores apart, with a "-" fifth and eighth (the reader looks no closer)
  // followed by a blank, a digit and the value's end.
  bool is_date_without_its_time() const {
    if (!is_digit_at(pos_)) return false;
    bool date = true;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) date = date && is_digit_at(pos_ + i);
    date = date && at(pos_ + 4) == '-' && at(pos_ + 7) == '-';
    if (date && (at(pos_ + 10) == 'T' || at(pos_ + 10) == 't') && !is_digit_at(pos_ + 11))
      return true;
    std::string chars;
    std::size_t i = pos_;
    for (; i < text_.size() && !ends_value(text_[i]) && chars.size() <= 10; ++i) {
      const auto byte = static_cast<unsigned char>(text_[i]);
      if (byte < 0x20 || byte >= 0x7F) return false;  // refused where the screen meets it
      if (text_[i] != '_') chars += text_[i];
    }
    return chars.size() == 10 && chars[4] == '-' && chars[7] == '-' && at(i) == ' ' &&
           is_digit_at(i + 1) && (i + 2 >= text_.size() || ends_value(at(i + 2)));
  }

  void beyond_ascii() {
    fail("a character beyond ASCII outside a string or a comment",
         "TOML allows them only in strings (\"...\") and comments");
  }

  void step() {
    const char c = text_[pos_];
    if (static_cast<unsigned char>(c) >= 0x80) return beyond_ascii();
    // The reader takes some of them for a value's end in one place and not in another.
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
      return fail("a control character outside a string or a comment",
                  "TOML allows only tabs and line breaks there");
    // A bare value (a number, a date, true) runs to the next blank, comma, bracket's end, comment
    // or line end: the reader takes what stands in it, quotes and equals signs too, as its text.
    const bool ends_bare =
        is_blank(c) || c == '\n' || c == '\r' || c == ',' || c == ']' || c == '}' || c == '#';
    if (ends_bare) bare_ = false;
    if (c == '#') return skip_comment();
    if ((c == '"' || c == '\'') && !bare_ && opens_string(context_ != Context::value)) {
      skip_string();
      if (context_ == Context::line_start) context_ = Context::key;
      if (context_ == Context::value) context_ = Context::after_value;
      return;
    }
    if (c == '\n' && open_.empty()) {
      context_ = Context::line_start;
      keys_ = 0;
    }
    if (context_ == Context::line_start && c == '[') return header();
    const bool starts_bare =
        context_ == Context::value && !bare_ && !ends_bare && c != '[' && c != '{' && c != '=';
    switch (c) {
      case '=':
        if (!bare_) context_ = Context::value;
        break;
      case '.':
        // Each dot of a key makes one more table.
        if (context_ == Context::key)
          nest(++keys_ + header_depth_ + static_cast<int>(open_.size()));
        break;
      case '[':
      case '{':
        if (context_ == Context::value && !bare_) {
          open_.push_back({c, keys_});
          nest(depth());
          context_ = c == '{' ? Context::key : Context::value;
        }
        break;
      case ']':
      case '}':
        // The reader takes a "}" where an array expects a value for the value itself.
        if (c == '}' && !open_.empty() && open_.back().bracket == '[')
          return fail("a \"}\" inside an array, which ends with \"]\"");
        if (!open_.empty()) {
          keys_ = open_.back().keys;
          open_.pop_back();
          context_ = Context::after_value;
        }
        break;
      case ',':
        // The next key of an inline table starts from the table's own depth.
        if (!open_.empty()) {
          keys_ = open_.back().keys;
          context_ = open_.back().bracket == '{' ? Context::key : Context::value;
        }
        break;
      default:
        if (starts_bare && is_date_without_its_time())
          return fail("a date and time needs its whole time after the date: 1979-05-27T07:32:00");
        if (context_ == Context::line_start && !is_blank(c) && c != '\n' && c != '\r') {
          context_ = Context::key;
          keys_ = 0;
        }
        break;
    }
    if (starts_bare) bare_ = true;
    advance();
  }

  struct Open {
    char bracket;  // '[' an array, '{' an inline table
    int keys;      // the key depth it stands at
  };

  std::string_view text_;
  const std::string& shown_;
  Diagnostics& diagnostics_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  bool ok_ = true;
  Context context_ = Context::line_start;
  bool bare_ = false;       // within a bare value
  int header_depth_ = 0;    // the levels of the table header above
  int keys_ = 0;            // the levels that the dots of the keys being read add
  std::vector<Open> open_;  // the arrays and inline tables the text stands in
};

}  // namespace

bool screen_show_toml(std::string_view text, const std::string& shown_name,
                      Diagnostics& diagnostics) {
  return Screen(text, shown_name, diagnostics).run();
}

}  // namespace mode13::authoring
