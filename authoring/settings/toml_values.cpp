#include "authoring/settings/toml_values.hpp"

#include <algorithm>

#include "authoring/settings/near_names.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

std::string_view type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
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

}  // namespace

Place SettingsContext::place_of(const toml::source_region& region) const {
  return {file_, static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

std::optional<std::int64_t> SettingsContext::integer(const toml::node& node,
                                                     std::string_view setting, std::int64_t lo,
                                                     std::int64_t hi) {
  const auto* value = node.as_integer();
  if (!value) {
    diagnostics().error(place_of(node), std::string(setting) + " is a whole number, not " +
                                            std::string(type_name(node)));
    return std::nullopt;
  }
  const std::int64_t v = value->get();
  if (v < lo || v > hi) {
    diagnostics().error(place_of(node), std::string(setting) + " is " + std::to_string(v) +
                                            "; it holds " + std::to_string(lo) + " to " +
                                            std::to_string(hi));
    return std::nullopt;
  }
  return v;
}

std::optional<std::uint8_t> SettingsContext::choice(const toml::node& node,
                                                    std::string_view setting,
                                                    std::span<const NamedValue> names,
                                                    std::string_view numbers) {
  const std::string listed = "the names are " + names_list(names) + "; " + std::string(numbers);
  if (const auto* name = node.as_string()) {
    if (const auto value = value_of_name(names, name->get())) return value;
    std::vector<std::string_view> candidates;
    for (const NamedValue& n : names) candidates.push_back(n.name);
    const std::string near = did_you_mean(name->get(), candidates, true);
    diagnostics().error(place_of(node),
                        std::string(setting) + " \"" + name->get() + "\" is not one of its names",
                        near.empty() ? listed : near);
    return std::nullopt;
  }
  if (node.is_integer()) {
    const auto v = integer(node, setting, 0, 255);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
  }
  diagnostics().error(
      place_of(node),
      std::string(setting) + " is a name or a number, not " + std::string(type_name(node)), listed);
  return std::nullopt;
}

std::optional<std::uint8_t> SettingsContext::flag(const toml::node& node,
                                                  std::string_view setting) {
  if (const auto* b = node.as_boolean()) return b->get() ? 1 : 0;
  if (node.is_integer()) {
    const auto v = integer(node, setting, 0, 255);
    if (!v) return std::nullopt;
    return static_cast<std::uint8_t>(*v);
  }
  diagnostics().error(
      place_of(node),
      std::string(setting) + " is true or false, not " + std::string(type_name(node)),
      "a number 0-255 also serves, for the byte itself");
  return std::nullopt;
}

std::optional<bool> SettingsContext::boolean(const toml::node& node, std::string_view setting) {
  if (const auto* b = node.as_boolean()) return b->get();
  diagnostics().error(place_of(node), std::string(setting) + " is true or false, not " +
                                          std::string(type_name(node)));
  return std::nullopt;
}

const std::string* SettingsContext::string(const toml::node& node, std::string_view setting) {
  if (const auto* s = node.as_string()) return &s->get();
  diagnostics().error(place_of(node),
                      std::string(setting) + " is a string, not " + std::string(type_name(node)));
  return nullptr;
}

std::vector<int> SettingsContext::string_columns(const toml::node& node) const {
  const Place at = place_of(node);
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

const toml::node* TableReader::get(std::string_view key) {
  known_.emplace_back(key);
  return table_.get(key);
}

const toml::node* TableReader::get_section(std::string_view key) {
  sections_.emplace_back(key);
  return get(key);
}

std::optional<std::uint16_t> TableReader::word(std::string_view key) {
  const toml::node* node = get(key);
  if (!node) return std::nullopt;
  const auto v = context_.integer(*node, name(key), 0, 0xFFFF);
  if (!v) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

std::optional<std::uint8_t> TableReader::byte(std::string_view key) {
  const toml::node* node = get(key);
  if (!node) return std::nullopt;
  const auto v = context_.integer(*node, name(key), 0, 255);
  if (!v) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

Place TableReader::place(std::string_view key) const {
  const toml::node* node = table_.get(key);
  return node ? context_.place_of(*node) : Place{context_.file()};
}

std::string TableReader::name(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void TableReader::report_unknown() const {
  const auto is_section = [&](std::string_view key) {
    return std::find(sections_.begin(), sections_.end(), key) != sections_.end();
  };
  // Names as an author writes them: "[band]" for a section, "band.y" for a setting.
  const auto shown = [&](std::string_view key, bool section) {
    std::string out = name(key);
    if (!section) return out;
    std::string bracketed(1, '[');
    bracketed.append(out).push_back(']');
    return bracketed;
  };
  for (auto&& [key, value] : table_) {
    if (std::find(known_.begin(), known_.end(), key.str()) != known_.end()) continue;
    const bool section = value.is_table() && !value.as_table()->is_inline();
    std::vector<std::string_view> candidates(known_.begin(), known_.end());
    std::string note;
    for (const std::string_view near : near_names(key.str(), candidates))
      note += (note.empty() ? "did you mean " : " or ") + shown(near, is_section(near));
    note = note.empty() ? "README.md lists the settings of show.toml" : note + "?";
    context_.diagnostics().error(
        context_.place_of(key.source()),
        std::string(section ? "unknown section " : "unknown setting ") + shown(key.str(), section),
        note);
  }
}

}  // namespace mode13::authoring
