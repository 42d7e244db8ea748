/*
 * Turns the values of a parsed show.toml into range-checked numbers, named choices, flags and
 * strings, and reports the keys that nobody asked for. A TableReader notes each key it fetches,
 * both in its own list and in its SettingsContext, which gathers these notes across tables. A
 * value of the wrong type or range gives one error at its place and nullopt, so callers need not
 * report it again. Unknown keys take two steps: a reader hands over its leftovers after its last
 * fetch, and the context reports them once the tables are read, because its hints may point from
 * one table to another.
 */
#include "authoring/settings/toml_values.hpp"

#include <algorithm>

#include "authoring/settings/near_names.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

// The article is part of the name, so that it fits straight into messages such as "is a whole
// number, not a string".
std::string_view type_name(const toml::Value& value) {
  switch (value.type()) {
    case toml::Type::table:
      return "a table";
    case toml::Type::array:
      return "an array";
    case toml::Type::string:
      return "a string";
    case toml::Type::integer:
      return "an integer";
    case toml::Type::floating:
      return "a floating-point number";
    case toml::Type::boolean:
      return "a boolean";
    default:
      return "a date or time";
  }
}

std::string names_list(std::span<const NamedValue> names) {
  std::string out;
  for (const NamedValue& n : names) {
    if (!out.empty()) out += ", ";
    out += '"';
    out += n.name;
    out += '"';
  }
  return out;
}

bool contains(const std::vector<std::string>& list, std::string_view s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

Place SettingsContext::place_of(const toml::Value& value) const {
  const toml::Position p = value.position();
  return {file_, p.line, p.column};
}

Place SettingsContext::place_of_key(const toml::Value& value) const {
  const toml::Position p = value.key_position();
  return {file_, p.line, p.column};
}

// Both bounds are inclusive. Callers that narrow the result to 8 or 16 bits rely on this check, so
// their lo and hi must fit the type they cast to.
std::optional<std::int64_t> SettingsContext::integer(const toml::Value& value,
                                                     std::string_view setting, std::int64_t lo,
                                                     std::int64_t hi) {
  const auto v = value.integer();
  if (!v) {
    diagnostics().error(place_of(value), std::string(setting) + " is a whole number, not " +
                                             std::string(type_name(value)));
    return std::nullopt;
  }
  if (*v < lo || *v > hi) {
    diagnostics().error(place_of(value), std::string(setting) + " is " + std::to_string(*v) +
                                             "; it holds " + std::to_string(lo) + " to " +
                                             std::to_string(hi));
    return std::nullopt;
  }
  return v;
}

// Takes a name from the list or a number from 0 to 255. The number is not compared with the list,
// so a byte that has no name passes too. The caller's `numbers` text ends the note that lists the
// names.
std::optional<std::uint8_t> SettingsContext::choice(const toml::Value& value,
                                                    std::string_view setting,
                                                    std::span<const NamedValue> names,
                                                    std::string_view numbers) {
  const std::string listed = "the names are " + names_list(names) + "; " + std::string(numbers);
  if (const auto name = value.string()) {
    if (const auto v = value_of_name(names, *name)) return v;
    std::vector<std::string_view> candidates;
    for (const NamedValue& n : names) candidates.push_back(n.name);
    // A close name takes the place of the full list in the note; the list appears only when
    // nothing is near.
    const std::string near = did_you_mean(*name, candidates, true);
    diagnostics().error(
        place_of(value),
        std::string(setting) + " \"" + std::string(*name) + "\" is not one of its names",
        near.empty() ? listed : near);
    return std::nullopt;
  }
  if (value.integer()) {
    const auto v = integer(value, setting, 0, 255);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
  }
  diagnostics().error(
      place_of(value),
      std::string(setting) + " is a name or a number, not " + std::string(type_name(value)),
      listed);
  return std::nullopt;
}

// Gives a byte rather than a bool: true becomes 1, false 0, and an integer keeps its own value, so
// 2 stays 2.
std::optional<std::uint8_t> SettingsContext::flag(const toml::Value& value,
                                                  std::string_view setting) {
  if (const auto b = value.boolean()) return *b ? 1 : 0;
  if (value.integer()) {
    const auto v = integer(value, setting, 0, 255);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
  }
  diagnostics().error(
      place_of(value),
      std::string(setting) + " is true or false, not " + std::string(type_name(value)),
      "a number 0-255 also serves, for the byte itself");
  return std::nullopt;
}

// Unlike flag(), refuses integers, 0 and 1 included.
std::optional<bool> SettingsContext::boolean(const toml::Value& value, std::string_view setting) {
  if (const auto b = value.boolean()) return b;
  diagnostics().error(place_of(value), std::string(setting) + " is true or false, not " +
                                           std::string(type_name(value)));
  return std::nullopt;
}

std::optional<std::string_view> SettingsContext::string(const toml::Value& value,
                                                        std::string_view setting) {
  if (const auto s = value.string()) return s;
  diagnostics().error(place_of(value),
                      std::string(setting) + " is a string, not " + std::string(type_name(value)));
  return std::nullopt;
}

// Gives the source column at which each character of a one-line string starts, so that an error
// can point inside it. With the opening quote at column 5, "a\tb" gives 6, 7 and 9, since the
// escape takes two columns. The result is empty for a multi-line string, for bytes that are not
// UTF-8 and for a place outside the text, but also for a string without characters, so callers
// must allow for having no columns.
std::vector<int> SettingsContext::string_columns(const toml::Value& value) const {
  const Place at = place_of(value);
  std::string_view rest = text_;
  for (int line = 1; line < at.line; ++line) {
    const auto nl = rest.find('\n');
    if (nl == std::string_view::npos) return {};
    rest.remove_prefix(nl + 1);
  }
  const std::string_view line = rest.substr(0, rest.find('\n'));
  // Walk to the opening quote, counting characters.
  std::size_t pos = 0;
  for (int column = 1; column < at.column && pos < line.size(); ++column)
    if (!next_code_point(line, pos)) return {};
  if (pos >= line.size() || line.substr(pos, 3) == "\"\"\"" || line.substr(pos, 3) == "'''")
    return {};
  const char quote = line[pos++];
  // In single quotes a backslash is an ordinary character, so only double-quoted strings have
  // escapes to measure.
  const bool basic = quote == '"';
  std::vector<int> columns;
  int column = at.column + 1;
  while (pos < line.size() && line[pos] != quote) {
    const int start_column = column;
    if (basic && line[pos] == '\\' && pos + 1 < line.size()) {
      const char e = line[pos + 1];
      const std::size_t width = e == 'u' ? 6 : e == 'U' ? 10 : 2;
      pos += width;
      column += static_cast<int>(width);
    } else {
      if (!next_code_point(line, pos)) return {};
      ++column;
    }
    columns.push_back(start_column);
  }
  return columns;
}

// Keeps one entry per path and key. The first call decides whether it counts as a section; a later
// call with another flag changes nothing.
void SettingsContext::known(std::string path, std::string key, bool section) {
  for (const Known& k : known_)
    if (k.path == path && k.key == key) return;
  known_.push_back({std::move(path), std::move(key), section});
}

// Only stores the leftovers. Reporting them here would make the hints depend on which tables had
// been read so far.
void SettingsContext::unknown(std::string path, std::vector<toml::Value> unknown,
                              std::vector<std::string> candidates,
                              std::vector<std::string> sections) {
  if (unknown.empty()) return;
  unknown_.push_back(
      {std::move(path), std::move(unknown), std::move(candidates), std::move(sections)});
}

// Path "cycling" and key "slots" give "cycling.slots", or "[cycling.slots]" for a section; an
// empty path, the top level, gives the key alone.
std::string SettingsContext::shown(std::string_view path, std::string_view key, bool section) {
  std::string out = path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
  return section ? "[" + out + "]" : out;
}

// Where a setting that its own table does not know belongs, when another table knows it or a name
// close to it: "did you mean closing_message? It is a top-level setting, ...".
std::string SettingsContext::elsewhere(std::string_view path, std::string_view key) const {
  const Known* exact = nullptr;
  std::vector<std::string_view> names;
  for (const Known& k : known_) {
    // The table's own keys are left out, since note_for() has already tried them, and so are
    // sections, since the answer speaks of settings.
    if (k.path == path || k.section) continue;
    if (k.key == key && !exact) exact = &k;
    names.push_back(k.key);
  }
  const Known* found = exact;
  if (!found) {
    const std::vector<std::string_view> near = near_names(key, names);
    // near_names() gives back names only, so the entry is looked up again under the same
    // conditions; without them a same-named key of a skipped entry could be picked.
    for (const Known& k : known_)
      if (!near.empty() && !found && !k.section && k.path != path && k.key == near[0]) found = &k;
  }
  if (!found) return {};
  // The path gets brackets only if it was itself fetched as a section: path "cycling" matches the
  // entry with an empty path and key "cycling".
  const bool section = std::any_of(known_.begin(), known_.end(), [&](const Known& k) {
    return k.section && shown(k.path, k.key, false) == found->path;
  });
  std::string where;
  if (found->path.empty())
    where = "a top-level setting, which must stand before the first [section]";
  else
    where = "a setting of " + (section ? "[" + found->path + "]" : found->path);
  if (exact) return found->key + " is " + where;
  return "did you mean " + found->key + "? It is " + where;
}

// Tries the hints from nearest to most general: similar names in the same table, then, for
// settings only, other tables, then the README.
std::string SettingsContext::note_for(const Unknown& table, std::string_view key,
                                      bool section) const {
  std::vector<std::string_view> candidates(table.candidates.begin(), table.candidates.end());
  std::string note;
  for (const std::string_view near : near_names(key, candidates))
    note += (note.empty() ? "did you mean " : " or ") +
            shown(table.path, near, contains(table.sections, near));
  if (!note.empty()) return note + "?";
  if (!section) note = elsewhere(table.path, key);
  return note.empty() ? "README.md lists the settings of show.toml" : note;
}

// Call this after every reader has handed over its leftovers: a table read later is missing from
// the hints.
void SettingsContext::report_unknown_settings() {
  for (const Unknown& table : unknown_) {
    for (const toml::Value& value : table.values) {
      // A table written inline, as in x = { }, is called a setting like any other value; only one
      // that is not inline is called a section.
      const bool section = value.is_table() && !value.is_inline();
      std::string message = std::string(section ? "unknown section " : "unknown setting ") +
                            shown(table.path, value.key(), section);
      // Beyond the errors that are listed each still counts, but its note would not be read.
      diagnostics().error(
          place_of_key(value), std::move(message),
          diagnostics().file_full(file_) ? std::string() : note_for(table, value.key(), section));
    }
  }
  // A second call thus repeats no error.
  unknown_.clear();
}

// The key is noted even when the table lacks it, so that it can be suggested for a misspelt one. A
// supported key that is never fetched would be reported as unknown, so fetch it even where its
// value is not needed.
toml::Value TableReader::get(std::string_view key) {
  known_.emplace_back(key);
  context_.known(path_, std::string(key), false);
  return table_.get(key);
}

// Also noted as a section, so that a suggestion shows it in brackets.
toml::Value TableReader::get_section(std::string_view key) {
  sections_.emplace_back(key);
  known_.emplace_back(key);
  context_.known(path_, std::string(key), true);
  return table_.get(key);
}

// A missing key and a refused value both give nullopt; only the refused one leaves an error.
std::optional<std::uint16_t> TableReader::word(std::string_view key) {
  const toml::Value value = get(key);
  if (!value) return std::nullopt;
  const auto v = context_.integer(value, name(key), 0, 0xFFFF);
  if (!v) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

std::optional<std::uint8_t> TableReader::byte(std::string_view key) {
  const toml::Value value = get(key);
  if (!value) return std::nullopt;
  const auto v = context_.integer(value, name(key), 0, 255);
  if (!v) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

// Looks at the table directly, so asking for a place does not make the key known. A missing key
// gives a place with the file alone.
Place TableReader::place(std::string_view key) const {
  const toml::Value value = table_.get(key);
  return value ? context_.place_of(value) : Place{context_.file()};
}

std::string TableReader::name(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Must follow the last get() or get_section() on this reader, because whatever has not been
// fetched by now counts as unknown. The fetched keys go along as the candidates for suggestions.
void TableReader::report_unknown() const {
  std::vector<toml::Value> unknown;
  for (const toml::Value entry : table_)
    if (!contains(known_, entry.key())) unknown.push_back(entry);
  context_.unknown(path_, std::move(unknown), known_, sections_);
}

}  // namespace mode13::authoring
