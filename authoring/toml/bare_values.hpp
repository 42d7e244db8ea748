#pragma once

// The values TOML writes without quotes or brackets: integers, floating-point numbers, true and
// false, dates and times.

#include <cstdint>

#include "authoring/toml/cursor.hpp"

namespace mode13::toml {

struct BareValue {
  Type type = Type::integer;
  std::int64_t integer = 0;
  double floating = 0;
  bool boolean = false;
  DateTime date_time;
};

// Reads the value that begins here (with a letter, a digit, a sign, "_", "." or ":") into `out`
// and moves past it; false after a problem, which names the value as written.
bool read_bare_value(Cursor& c, BareValue& out);

}  // namespace mode13::toml
