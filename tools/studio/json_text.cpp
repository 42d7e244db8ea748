/*
 * Builds JSON by appending to one string. Values and opening brackets first pass through
 * separate(), which decides from two flags whether a comma is due. No stack of open containers is
 * needed, because once one closes, the container around it holds a value. Nesting is not checked:
 * callers must pair each begin with its end and follow each key with a value.
 */
#include "tools/studio/json_text.hpp"

#include <cstdio>

#include "content/utf8.hpp"

namespace mode13::studio {

// In {"a":1,"b":2} the key "b" brings the comma, and the 2 after its colon must not.
void JsonText::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

JsonText& JsonText::begin_object() {
  separate();
  out_ += '{';
  first_ = true;
  return *this;
}

JsonText& JsonText::end_object() {
  out_ += '}';
  first_ = false;
  return *this;
}

JsonText& JsonText::begin_array() {
  separate();
  out_ += '[';
  first_ = true;
  return *this;
}

JsonText& JsonText::end_array() {
  out_ += ']';
  first_ = false;
  return *this;
}

// The name is written as a string value, which gives it the comma and the escaping; `after_key_`
// is set last, since separate() would otherwise clear it.
JsonText& JsonText::key(std::string_view name) {
  value(name);
  out_ += ':';
  after_key_ = true;
  return *this;
}

JsonText& JsonText::value(std::string_view text) {
  separate();
  out_ += '"';
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const auto cp = next_code_point(text, pos);
    if (!cp) {
      out_ += "\\ufffd";
      // Stepping on by a single byte guarantees progress and gives the next byte its own chance to
      // start a character.
      pos = start + 1;
      continue;
    }
    switch (*cp) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\r':
        out_ += "\\r";
        break;
      default:
        if (*cp < 0x20 || *cp == 0x2028 || *cp == 0x2029) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(*cp));
          out_ += buf;
        } else {
          out_.append(text.substr(start, pos - start));
        }
    }
  }
  out_ += '"';
  return *this;
}

JsonText& JsonText::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonText& JsonText::value(std::int64_t number) {
  separate();
  out_ += std::to_string(number);
  return *this;
}

JsonText& JsonText::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace mode13::studio
