#pragma once

// The reader's place in the text: the byte it stands at, and that byte's line and column; the
// blanks, line breaks and comments between the parts of a line; and the problem once one is met.

#include <cstddef>
#include <string>
#include <string_view>

#include "authoring/toml/reader.hpp"

namespace mode13::toml {

// "U+0001": a code point as the messages name it.
std::string code_point_label(char32_t c);
// `s` between double quotes, as the messages quote what the text writes.
std::string quoted(std::string_view s);

class Cursor {
 public:
  Cursor(std::string_view text, Problem& problem, std::string_view name)
      : text_(text), problem_(problem), name_(name) {}

  std::string_view text() const { return text_; }
  std::string_view name() const { return name_; }
  bool at_end() const { return pos_ >= text_.size(); }
  // The byte `ahead` bytes on, or NUL beyond the end (a NUL in the text is refused wherever it
  // is met, so the two are never taken for each other).
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  std::size_t offset() const { return pos_; }
  Position position() const { return {line_, column_}; }

  // Moves past `n` bytes; the column counts characters, so UTF-8 continuation bytes add none.
  void advance(std::size_t n = 1) {
    for (; n > 0 && pos_ < text_.size(); --n) {
      const auto byte = static_cast<unsigned char>(text_[pos_++]);
      if (byte == '\n') {
        ++line_;
        column_ = 1;
      } else if ((byte & 0xC0) != 0x80) {
        ++column_;
      }
    }
  }

  // A UTF-8 byte order mark at the start of the text, which is no character of it.
  void skip_byte_order_mark() {
    if (pos_ == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  bool at_blank() const { return peek() == ' ' || peek() == '\t'; }
  // A line break (LF or CR LF), or the end of the text.
  bool at_newline() const { return peek() == '\n' || (peek() == '\r' && peek(1) == '\n'); }
  bool at_line_end() const { return at_end() || at_newline(); }
  void skip_blanks() {
    while (at_blank()) advance();
  }
  // Moves past a line break; false when none stands here.
  bool skip_newline();
  // From a '#' to the end of its line; false after a problem in it.
  bool comment();
  // Blanks, then a comment; false after a problem in the comment.
  bool skip_blanks_and_comment();

  // Records the problem; always false, so that a part of the reader can return fail(...).
  bool fail(Position at, std::string message, std::string note = {});
  bool fail_nesting(Position at, int depth, int most);
  // A problem with the character here, in the words of the place: before + what_stands() + after.
  // Characters that TOML allows nowhere outside strings and comments (control characters, a
  // carriage return that ends no line, characters beyond ASCII, invalid UTF-8) have messages of
  // their own wherever they stand.
  bool unexpected(std::string_view before, std::string_view after, std::string note);
  // The character here as a message names it: "2", '"', the end of the line, the end of the file.
  std::string what_stands() const;
  // The problem of the character here when it is one that TOML allows nowhere outside strings and
  // comments; false when it is not one.
  bool refuse_stray_character();
  // Invalid UTF-8 at `at`.
  bool invalid_utf8(Position at);

 private:
  std::string_view text_;
  Problem& problem_;
  std::string_view name_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace mode13::toml
