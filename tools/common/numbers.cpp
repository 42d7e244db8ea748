/*
 * Converts between decimal text and unsigned integers without floating point, so a time in seconds
 * keeps its exact nanoseconds. parse_seconds_ns reads the part before the point with parse_count
 * and the fraction digit by digit.
 */
#include "tools/common/numbers.hpp"

#include <charconv>

namespace mode13::tools {

std::optional<std::uint64_t> parse_count(std::string_view text, std::uint64_t min,
                                         std::uint64_t max) {
  std::uint64_t v = 0;
  // Nineteen digits stay below 10^19, which fits in 64 bits; leading zeros count towards the
  // limit.
  if (text.empty() || text.size() > 19) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first non-digit, so the test of end is what refuses 12x.
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    return std::nullopt;
  return v;
}

std::optional<std::uint64_t> parse_seconds_ns(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  if (fraction.size() > 9) return std::nullopt;
  std::uint64_t seconds = 0;
  if (!whole.empty()) {
    const auto s = parse_count(whole, 0, 1'000'000'000);
    if (!s) return std::nullopt;
    seconds = *s;
  }
  std::uint64_t nanos = 0;
  // Missing digits count as zeros: 2.5 gives 500000000 here and 2500000000 in all.
  for (std::size_t i = 0; i < 9; ++i) {
    const char c = i < fraction.size() ? fraction[i] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    nanos = nanos * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return seconds * 1'000'000'000 + nanos;
}

std::string seconds_text(std::uint64_t ns) {
  std::string text = std::to_string(ns / 1'000'000'000);
  // Adding 10^9 keeps leading zeros: 1000000 becomes 1001000000, then 001000000, and is trimmed to
  // 001.
  std::string fraction = std::to_string(1'000'000'000 + ns % 1'000'000'000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace mode13::tools
