#pragma once

// Reading show.toml's values: each with its place in the file, its type and its range checked.

#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/diagnostics/range_checks.hpp"
#include "authoring/settings/setting_names.hpp"

namespace mode13::authoring {

class SettingsContext : public RangeChecks {
 public:
  SettingsContext(std::string file, std::string_view text, Diagnostics& diagnostics)
      : RangeChecks(diagnostics), file_(std::move(file)), text_(text) {}

  const std::string& file() const { return file_; }
  Place place_of(const toml::source_region& region) const;
  Place place_of(const toml::node& node) const { return place_of(node.source()); }

  // An integer within [lo, hi], the values its field can hold; an error otherwise.
  std::optional<std::int64_t> integer(const toml::node& node, std::string_view setting,
                                      std::int64_t lo, std::int64_t hi);
  // An 8-bit choice: one of `names`, or a number 0-255. `numbers` says which numbers serve, for
  // the messages: "a number 0-9 also serves".
  std::optional<std::uint8_t> choice(const toml::node& node, std::string_view setting,
                                     std::span<const NamedValue> names, std::string_view numbers);
  // true, false, or a number 0-255 for the byte itself.
  std::optional<std::uint8_t> flag(const toml::node& node, std::string_view setting);
  std::optional<bool> boolean(const toml::node& node, std::string_view setting);
  const std::string* string(const toml::node& node, std::string_view setting);

  // The column of each character of the string value `node` as written in the file, for carets
  // under single characters; empty when the string spans lines.
  std::vector<int> string_columns(const toml::node& node) const;

 private:
  std::string file_;
  std::string_view text_;
};

// One table of show.toml: hands out the settings it knows by name, then reports every other key
// as unknown, so that a misspelt setting does not pass unnoticed.
class TableReader {
 public:
  TableReader(const toml::table& table, std::string path, SettingsContext& context)
      : table_(table), path_(std::move(path)), context_(context) {}

  const toml::node* get(std::string_view key);
  // The same for a key that holds a section of settings, [effects] or [band].
  const toml::node* get_section(std::string_view key);
  // The integer setting `key` of a 16-bit or 8-bit field, when it is given and fits.
  std::optional<std::uint16_t> word(std::string_view key);
  std::optional<std::uint8_t> byte(std::string_view key);
  // Where `key` is given, or the file when it is not.
  Place place(std::string_view key) const;
  // An error for every key that no get() asked for, with the known names close to it.
  void report_unknown() const;
  // "band.y": the setting's full name, for messages.
  std::string name(std::string_view key) const;
  const toml::table& table() const { return table_; }

 private:
  const toml::table& table_;
  std::string path_;
  SettingsContext& context_;
  std::vector<std::string> known_;
  std::vector<std::string> sections_;
};

}  // namespace mode13::authoring
