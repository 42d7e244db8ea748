/*
 * Searches a caller's table from the front in either direction; the first match wins, so of two
 * names sharing a value the earlier one is given.
 */
#include "authoring/diagnostics/named_values.hpp"

namespace mode13::authoring {

std::optional<std::uint8_t> value_of_name(std::span<const NamedValue> names,
                                          std::string_view name) {
  for (const NamedValue& n : names)
    if (n.name == name) return n.value;
  return std::nullopt;
}

std::string_view name_of_value(std::span<const NamedValue> names, std::uint8_t value) {
  for (const NamedValue& n : names)
    if (n.value == value) return n.name;
  return {};
}

}  // namespace mode13::authoring
