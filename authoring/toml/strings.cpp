#include "authoring/toml/strings.hpp"

#include "content/utf8.hpp"

namespace mode13::toml {

namespace {

constexpr std::string_view kEscapes =
    "the escapes are \\b \\t \\n \\f \\r \\\" \\\\ \\uXXXX and \\UXXXXXXXX; \\\\ writes a "
    "backslash";

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hex_value(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

class StringReader {
 public:
  StringReader(Cursor& c, std::string& out) : c_(c), out_(out) {}

  bool run(bool key) {
    quote_ = c_.peek();
    basic_ = quote_ == '"';
    multi_line_ = c_.peek(1) == quote_ && c_.peek(2) == quote_;
    start_ = c_.position();
    if (multi_line_ && key)
      return c_.fail(start_, "a name cannot be a " + std::string(3, quote_) + " string",
                     "a name is written in one pair of quotes, \"...\" or '...'");
    c_.advance(multi_line_ ? 3 : 1);
    // A line break right after the opening quotes is not part of the string.
    if (multi_line_) c_.skip_newline();
    while (true) {
      if (c_.at_end()) return unterminated();
      const char ch = c_.peek();
      if (ch == quote_) {
        if (!multi_line_) {
          c_.advance();
          return true;
        }
        if (closing_quotes()) return true;
        continue;
      }
      if (c_.at_newline()) {
        if (!multi_line_) return unterminated();
        out_ += '\n';  // CR LF as LF
        c_.skip_newline();
        continue;
      }
      if (ch == '\\' && basic_) {
        if (!escape()) return false;
        continue;
      }
      if (!plain()) return false;
    }
  }

 private:
  bool unterminated() {
    const std::string quotes(multi_line_ ? 3 : 1, quote_);
    if (multi_line_)
      return c_.fail(start_, "unterminated string", "the file ends before its closing " + quotes);
    return c_.fail(start_, "unterminated string",
                   "it has no closing " + quotes +
                       " on its line; a string that spans lines is written between " +
                       std::string(3, quote_));
  }

  // A run of quotes in a multi-line string: three end it, and one or two more before them are
  // its last characters. One or two alone are characters of the string.
  bool closing_quotes() {
    int run = 0;
    while (c_.peek(run) == quote_ && run < 5) ++run;
    if (run < 3) {
      out_.append(run, quote_);
      c_.advance(run);
      return false;
    }
    out_.append(run - 3, quote_);
    c_.advance(run);
    return true;
  }

  // A character as it stands; false after a problem with it.
  bool plain() {
    const std::string_view text = c_.text();
    const std::size_t at = c_.offset();
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return control(byte);
      // The characters up to the next one that needs a look of its own, at once.
      std::size_t end = at + 1;
      while (end < text.size()) {
        const auto b = static_cast<unsigned char>(text[end]);
        if (b < 0x20 || b >= 0x7F || b == static_cast<unsigned char>(quote_) || b == '\\') break;
        ++end;
      }
      out_.append(text.substr(at, end - at));
      c_.advance(end - at);
      return true;
    }
    std::size_t next = at;
    if (!next_code_point(text, next))
      return c_.invalid_utf8(start_.line == c_.position().line ? start_ : c_.position());
    out_.append(text.substr(at, next - at));
    c_.advance(next - at);
    return true;
  }

  // A control character other than tab (or a carriage return that ends no line).
  bool control(unsigned char byte) {
    const std::string label = code_point_label(byte);
    const std::string hex = label.substr(2);
    const std::string quotes(multi_line_ ? 3 : 1, '\'');
    return c_.fail(c_.position(), "a control character (" + label + ") in a string",
                   basic_ ? "write it as the escape \\u" + hex
                          : "a " + quotes + "..." + quotes + " string takes none; write \\u" + hex +
                                " in a \"...\" string");
  }

  // From a backslash: an escape, or in a multi-line string a line-ending backslash.
  bool escape() {
    const Position at = c_.position();
    const std::size_t from = c_.offset();
    c_.advance();
    const char e = c_.peek();
    switch (e) {
      case 'b':
        return take('\b');
      case 't':
        return take('\t');
      case 'n':
        return take('\n');
      case 'f':
        return take('\f');
      case 'r':
        return take('\r');
      case '"':
        return take('"');
      case '\\':
        return take('\\');
      case 'u':
      case 'U':
        return unicode(at, from, e == 'u' ? 4 : 8);
      default:
        break;
    }
    if (multi_line_ && (c_.at_blank() || c_.at_newline() || e == '\r')) return line_ending();
    if (c_.at_end() || c_.at_newline()) return unterminated();
    const auto byte = static_cast<unsigned char>(e);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return control(byte);
    std::size_t next = c_.offset();
    if (!next_code_point(c_.text(), next))
      return c_.invalid_utf8(start_.line == c_.position().line ? start_ : c_.position());
    return c_.fail(at, quoted(c_.text().substr(from, next - from)) + " is no escape sequence",
                   std::string(kEscapes));
  }

  bool take(char c) {
    out_ += c;
    c_.advance();
    return true;
  }

  bool unicode(Position at, std::size_t from, int digits) {
    c_.advance();  // u or U
    char32_t cp = 0;
    int read = 0;
    while (read < digits && is_hex(c_.peek())) {
      cp = cp << 4 | static_cast<char32_t>(hex_value(c_.peek()));
      c_.advance();
      ++read;
    }
    const std::string written(c_.text().substr(from, c_.offset() - from));
    if (read < digits)
      return c_.fail(at, quoted(written) + " is an incomplete escape",
                     "\\u takes 4 hexadecimal digits, \\U takes 8");
    if (cp >= 0xD800 && cp <= 0xDFFF)
      return c_.fail(at, quoted(written) + " is half of a UTF-16 pair, not a character",
                     "write the character itself, or \\U and its code point");
    if (cp > 0x10FFFF)
      return c_.fail(at, quoted(written) + " is beyond the last character, U+10FFFF");
    append_utf8(out_, cp);
    return true;
  }

  // A backslash at the end of a line (blanks may follow it) joins the line to the next: it, the
  // line break and the blanks and line breaks after it are not part of the string.
  bool line_ending() {
    c_.skip_blanks();
    if (!c_.at_newline()) {
      if (c_.at_end()) return unterminated();
      if (c_.peek() == '\r') return control('\r');
      return c_.fail(c_.position(), "text after a line-ending backslash",
                     "in a \"\"\" string a \\ at the end of a line joins it to the next; \\\\ "
                     "writes a backslash");
    }
    while (c_.at_blank() || c_.skip_newline()) c_.skip_blanks();
    return true;
  }

  Cursor& c_;
  std::string& out_;
  char quote_ = '"';
  bool basic_ = true;
  bool multi_line_ = false;
  Position start_;
};

}  // namespace

bool read_string(Cursor& c, std::string& out, bool key) {
  return StringReader(c, out).run(key);
}

}  // namespace mode13::toml
