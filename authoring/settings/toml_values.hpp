#pragma once

// Reading show.toml's values: each with its place in the file, its type and its range checked.
//
// A section of settings is read through a TableReader, which hands out the values it is asked
// for by name and then reports every other key of the table as unknown:
//
//   TableReader t(table, "band", context);           // table: a toml::Value, possibly none
//   if (const auto y = t.word("y")) band.y = *y;      // 0-65535, or an error at its place
//   if (const toml::Value v = t.get("motion"))        // any value, for a check of one's own
//     if (const auto m = context.choice(v, t.name("motion"), kBandMotions, "...")) ...
//   t.report_unknown();
//
// SettingsContext's checks (integer, choice, flag, boolean, string) give an error at the value's
// place when it has another type or lies outside its range, and nothing to use. Unknown keys are
// reported once every table is read (report_unknown_settings()), so that a setting written in the
// wrong section can say where it belongs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/diagnostics/named_values.hpp"
#include "authoring/diagnostics/range_checks.hpp"
#include "authoring/toml/document.hpp"

namespace mode13::authoring {

class SettingsContext : public RangeChecks {
 public:
  SettingsContext(std::string file, std::string_view text, Diagnostics& diagnostics)
      : RangeChecks(diagnostics), file_(std::move(file)), text_(text) {}

  const std::string& file() const { return file_; }
  // Where a value begins, and where its key is written.
  Place place_of(const toml::Value& value) const;
  Place place_of_key(const toml::Value& value) const;

  // An integer within [lo, hi], the values its field can hold; an error otherwise.
  std::optional<std::int64_t> integer(const toml::Value& value, std::string_view setting,
                                      std::int64_t lo, std::int64_t hi);
  // An 8-bit choice: one of `names`, or a number 0-255. `numbers` says which numbers serve, for
  // the messages: "a number 0-9 also serves".
  std::optional<std::uint8_t> choice(const toml::Value& value, std::string_view setting,
                                     std::span<const NamedValue> names, std::string_view numbers);
  // true, false, or a number 0-255 for the byte itself.
  std::optional<std::uint8_t> flag(const toml::Value& value, std::string_view setting);
  std::optional<bool> boolean(const toml::Value& value, std::string_view setting);
  std::optional<std::string_view> string(const toml::Value& value, std::string_view setting);

  // The column of each character of the string `value` as written in the file, for carets under
  // single characters; empty when the string spans lines.
  std::vector<int> string_columns(const toml::Value& value) const;

  // What a TableReader asked for, and what its table held besides (see TableReader): the values
  // `unknown` of the table `path`, whose own names are `candidates`, `sections` of them sections.
  void known(std::string path, std::string key, bool section);
  void unknown(std::string path, std::vector<toml::Value> unknown,
               std::vector<std::string> candidates, std::vector<std::string> sections);
  // An error for every unknown key, with the names close to it: in its own table, or else in
  // another, which the note names ("closing_message is a top-level setting, ...").
  void report_unknown_settings();

 private:
  struct Known {
    std::string path;  // "" for the top-level table
    std::string key;
    bool section;
  };
  struct Unknown {
    std::string path;
    std::vector<toml::Value> values;
    std::vector<std::string> candidates;
    std::vector<std::string> sections;
  };
  // "[band]", "band.y": a key as an author writes it.
  static std::string shown(std::string_view path, std::string_view key, bool section);
  // The note for the unknown key `key` of the table `path`.
  std::string note_for(const Unknown& table, std::string_view key, bool section) const;
  std::string elsewhere(std::string_view path, std::string_view key) const;

  std::string file_;
  std::string_view text_;
  std::vector<Known> known_;
  std::vector<Unknown> unknown_;  // a table's unknown keys
};

// One table of show.toml: hands out the settings it knows by name, then reports every other key
// as unknown, so that a misspelt setting does not pass unnoticed. The table may be none (a section
// the file does not have): then it holds no settings, and its names still count for the notes of
// other tables' unknown keys.
class TableReader {
 public:
  TableReader(toml::Value table, std::string path, SettingsContext& context)
      : table_(table), path_(std::move(path)), context_(context) {}

  toml::Value get(std::string_view key);
  // The same for a key that holds a section of settings, [effects] or [band].
  toml::Value get_section(std::string_view key);
  // The integer setting `key` of a 16-bit or 8-bit field, when it is given and fits.
  std::optional<std::uint16_t> word(std::string_view key);
  std::optional<std::uint8_t> byte(std::string_view key);
  // Where `key` is given, or the file when it is not.
  Place place(std::string_view key) const;
  // Hands every key that no get() asked for to the context, which reports it as unknown at the
  // end (SettingsContext::report_unknown_settings()).
  void report_unknown() const;
  // "band.y": the setting's full name, for messages.
  std::string name(std::string_view key) const;
  toml::Value table() const { return table_; }

 private:
  toml::Value table_;
  std::string path_;
  SettingsContext& context_;
  std::vector<std::string> known_;
  std::vector<std::string> sections_;
};

}  // namespace mode13::authoring
