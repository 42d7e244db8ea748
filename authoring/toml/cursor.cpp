/*
 * Moves through the text and words the problems met on the way. Failing functions record one
 * problem through fail() and return false, which callers pass up to stop the reading.
 * refuse_stray_character() has the opposite sense: true means that it recorded a problem. All
 * movement goes through advance(), which keeps line and column in step with the offset.
 */
#include "authoring/toml/cursor.hpp"

#include <cstdio>

#include "content/utf8.hpp"

namespace mode13::toml {

namespace {

// Line feed and carriage return count as control characters here, so callers deal with line breaks
// first.
bool is_control(unsigned char c) {
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

}  // namespace

std::string code_point_label(char32_t c) {
  // Room for the longest label: "U+", eight hexadecimal digits and the closing NUL make 11 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

bool Cursor::skip_newline() {
  if (peek() == '\n') {
    advance();
    return true;
  }
  if (peek() == '\r' && peek(1) == '\n') {
    advance(2);
    return true;
  }
  return false;
}

bool Cursor::comment() {
  const Position start = position();
  advance();  // '#'
  while (!at_end()) {
    const auto c = static_cast<unsigned char>(peek());
    // Stops in front of the line break, which is left for the caller to skip.
    if (c == '\n' || (c == '\r' && peek(1) == '\n')) return true;
    if (c == '\r') {
      refuse_stray_character();
      return false;
    }
    if (is_control(c))
      return fail(position(), "a control character (" + code_point_label(c) + ") in a comment",
                  "a comment holds no control character but tab");
    if (c < 0x80) {
      advance();
      continue;
    }
    std::size_t next = pos_;
    if (!next_code_point(text_, next))
      return invalid_utf8(start.line == line_ ? start : position());
    // `next` now stands past the whole character; its bytes are passed together and add one
    // column.
    advance(next - pos_);
  }
  return true;
}

bool Cursor::skip_blanks_and_comment() {
  skip_blanks();
  return peek() != '#' || comment();
}

// Overwrites any problem recorded before, so the caller must stop at the first false to keep the
// first one.
bool Cursor::fail(Position at, std::string message, std::string note) {
  problem_.kind = Problem::Kind::text;
  problem_.at = at;
  problem_.message = std::move(message);
  problem_.note = std::move(note);
  return false;
}

bool Cursor::fail_nesting(Position at, int depth, int most) {
  fail(at, std::string(name_) + " nests " + std::to_string(depth) +
               " levels deep here; more than " + std::to_string(most) + " are refused");
  // Set after fail(), which marks every problem as one of the text.
  problem_.kind = Problem::Kind::nesting;
  return false;
}

bool Cursor::invalid_utf8(Position at) {
  return fail(at, "invalid UTF-8", std::string(name_) + " is read as UTF-8 text");
}

bool Cursor::refuse_stray_character() {
  if (at_end()) return false;
  const auto c = static_cast<unsigned char>(peek());
  // A carriage return as the last byte also lands here, because peek(1) gives NUL beyond the end.
  if (c == '\r' && peek(1) != '\n') {
    // Where the line feed should stand.
    advance();
    return !fail(position(), "a carriage return that ends no line",
                 "lines end in a line feed, or CR LF");
  }
  // A carriage return that gets this far is followed by a line feed, so it is an ordinary line
  // break.
  if (c == '\n' || c == '\r') return false;
  if (is_control(c))
    return !fail(position(),
                 "a control character (" + code_point_label(c) + ") outside a string or a comment",
                 "TOML allows only tabs and line breaks there");
  if (c < 0x80) return false;
  std::size_t next = pos_;
  if (!next_code_point(text_, next)) return !invalid_utf8(position());
  return !fail(position(), "a character beyond ASCII outside a string or a comment",
               "TOML allows them only in strings (\"...\") and comments");
}

std::string Cursor::what_stands() const {
  if (at_end()) return "the end of the file";
  if (at_newline()) return "the end of the line";
  if (peek() == ' ') return "a blank";
  if (peek() == '\t') return "a tab";
  std::size_t next = pos_;
  // Bytes that form no character are shown one at a time, which also keeps the length below above
  // zero.
  if (!next_code_point(text_, next)) next = pos_ + 1;
  // A double quote is shown between single quotes, '"', and anything else between double ones.
  const char quote = peek() == '"' ? '\'' : '"';
  return quote + std::string(text_.substr(pos_, next - pos_)) + quote;
}

bool Cursor::unexpected(std::string_view before, std::string_view after, std::string note) {
  // A stray character's own message takes precedence, and the words passed in are then dropped;
  // the result is false either way.
  if (refuse_stray_character()) return false;
  return fail(position(), std::string(before) + what_stands() + std::string(after),
              std::move(note));
}

}  // namespace mode13::toml
