#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mode13::tools {

// A decimal number of seconds ("8", "2.5", "0.001") as exact nanoseconds; nullopt when malformed
// or beyond 10^9 s. At most nine digits after the point.
std::optional<std::uint64_t> parse_seconds_ns(std::string_view text);

// Nanoseconds as a decimal number of seconds, as parse_seconds_ns reads it: "600", "2.5".
std::string seconds_text(std::uint64_t ns);

// A whole decimal number within [min, max]; nullopt otherwise.
std::optional<std::uint64_t> parse_count(std::string_view text, std::uint64_t min,
                                         std::uint64_t max);

}  // namespace mode13::tools
