#pragma once

// The settings of show.toml, one row each as README.md's table lists them, with what each key
// takes: its kind, the range of its numbers, the names of its choices. The README's table is this
// table written out (a test holds them equal), and the studio's form of show.toml is made from it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "authoring/diagnostics/named_values.hpp"

namespace mode13::authoring {

enum class SettingKind : std::uint8_t {
  file,     // a file's name, relative to the folder
  text,     // a string
  flag,     // true or false (or a number min-max)
  integer,  // a number min-max
  numbers,  // one of the numbers that `choices` names
  choice,   // one of the names of `choices` (or a number min-max where max >= min)
  colour,   // "#rrggbb"
  colours,  // a colour "#rrggbb" or a list of them
  entries,  // palette entries: a number, a range "first-last", or a list of both (per the row)
  list,     // a list of numbers min-max
  table,    // an inline table, or a list of them, whose fields the row's meaning names
  hex,      // a string of hexadecimal digits
};

struct SettingKey {
  std::string_view name;
  SettingKind kind = SettingKind::integer;
  std::int64_t min = 0, max = -1;  // no numbers when max < min
  std::span<const NamedValue> choices = {};
};

struct SettingRow {
  std::string_view setting;  // README.md's three columns, Markdown
  std::string_view takes;
  std::string_view meaning;
  std::string_view section;  // "" for the top level; "picture.colour" for [[picture.colour]]
  bool repeated = false;     // a list of tables, [[section]]
  std::array<SettingKey, 5> keys{};  // the first ones that have a name
};

// Every row, in README.md's order.
std::span<const SettingRow> setting_rows();

// The rows as README.md's table, its heading included, each line ending in '\n'.
std::string settings_markdown();

}  // namespace mode13::authoring
