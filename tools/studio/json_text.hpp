#pragma once

// JSON text for the studio's page: a writer that puts values, arrays and objects one after the
// other, with the commas between them. Strings are UTF-8; bytes that are no UTF-8 become U+FFFD,
// so that the text is always valid JSON.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::studio {

class JsonText {
 public:
  JsonText& begin_object();
  JsonText& end_object();
  JsonText& begin_array();
  JsonText& end_array();
  // The name of the next member of an object.
  JsonText& key(std::string_view name);

  JsonText& value(std::string_view text);
  JsonText& value(const char* text) { return value(std::string_view(text)); }
  JsonText& value(const std::string& text) { return value(std::string_view(text)); }
  JsonText& value(bool flag);
  JsonText& value(int number) { return value(static_cast<std::int64_t>(number)); }
  JsonText& value(unsigned number) { return value(static_cast<std::int64_t>(number)); }
  JsonText& value(std::int64_t number);
  JsonText& value(std::size_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonText& null();

  // key(name), then value(v).
  template <typename T>
  JsonText& member(std::string_view name, const T& v) {
    return key(name).value(v);
  }

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void separate();

  std::string out_;
  bool first_ = true;  // no value yet in the array or object being written
  bool after_key_ = false;
};

}  // namespace mode13::studio
