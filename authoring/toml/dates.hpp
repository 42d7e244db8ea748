#pragma once

// TOML's dates and times, as RFC 3339 writes them: 1979-05-27, 07:32:00.5, 1979-05-27T07:32:00,
// 1979-05-27 07:32:00-07:00.

#include <string_view>

#include "authoring/toml/cursor.hpp"

namespace mode13::toml {

inline constexpr std::string_view kDateForms =
    "dates are written like 1979-05-27, times like 07:32:00";

// A date alone, as the first part of `token`: four digits, "-", two, "-", two.
bool has_date_shape(std::string_view token);

// The date or time that `token` (which stands at `at`) writes; false after a problem that names
// it.
bool read_date_time(Cursor& c, std::string_view token, Position at, DateTime& out);

}  // namespace mode13::toml
