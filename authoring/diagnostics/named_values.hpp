#pragma once

// Names an author writes for the show's numbered choices (an effect, a cycling mode, a tune's
// voice): each room that reads or reports such a choice keeps its own table of them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mode13::authoring {

struct NamedValue {
  std::string_view name;
  std::uint8_t value;
};

std::optional<std::uint8_t> value_of_name(std::span<const NamedValue> names, std::string_view name);
// The name of `value`, or an empty view when it has none.
std::string_view name_of_value(std::span<const NamedValue> names, std::uint8_t value);

}  // namespace mode13::authoring
