// The [picture] table, read through SettingsContext's typed reads; a value's own type is looked at
// only where a string and a number both serve, and to walk the lists and the lists of tables.

#include "authoring/settings/picture_settings.hpp"

#include <array>

#include "authoring/settings/near_names.hpp"
#include "authoring/settings/setting_names.hpp"
#include "authoring/settings/settings_sections.hpp"

namespace mode13::authoring {

namespace {

// One of `names` (the shown list leaves out the last `aliases`).
std::optional<std::uint8_t> named(const toml::Value& node, const std::string& setting,
                                  std::span<const NamedValue> names, SettingsContext& context,
                                  std::size_t aliases = 0) {
  // A value that gives no string ends here without a message from this function.
  const std::optional<std::string_view> name = context.string(node, setting);
  if (!name) return std::nullopt;
  if (const auto v = value_of_name(names, *name)) return v;
  std::vector<std::string_view> candidates;
  std::string listed;
  // All names are candidates, so a misspelt alias can still be suggested, but the printed list
  // stops before the aliases: with five names and one alias, the fifth is left out.
  for (std::size_t i = 0; i < names.size(); ++i) {
    candidates.push_back(names[i].name);
    if (i + aliases >= names.size()) continue;
    listed += (listed.empty() ? "the names are \"" : ", \"") + std::string(names[i].name) + "\"";
  }
  // A close name replaces the full list in the note; the list is the fallback.
  const std::string near = did_you_mean(*name, candidates, true);
  context.diagnostics().error(context.place_of(node),
                              setting + " \"" + std::string(*name) + "\" is not one of its names",
                              near.empty() ? listed : near);
  return std::nullopt;
}

// The digit's value 0-15, in either case, or -1 for any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb".
std::optional<Rgb8> colour_value(const toml::Value& node, const std::string& setting,
                                 SettingsContext& context) {
  const std::optional<std::string_view> text = context.string(node, setting);
  if (!text) return std::nullopt;
  std::array<int, 6> d{};
  // The length is tested first because the loop below reads characters 1 to 6 only while `ok`
  // holds. The first bad digit stops it.
  bool ok = text->size() == 7 && (*text)[0] == '#';
  for (std::size_t i = 0; ok && i < 6; ++i) ok = (d[i] = hex_digit((*text)[i + 1])) >= 0;
  if (!ok) {
    context.diagnostics().error(context.place_of(node),
                                setting + " \"" + std::string(*text) + "\" is not a colour",
                                "a colour is written \"#rrggbb\", red, green and blue 00-ff");
    return std::nullopt;
  }
  // Each pair of digits makes one byte, high digit first: "#4080ff" gives 64, 128 and 255.
  return Rgb8{static_cast<std::uint8_t>(d[0] << 4 | d[1]),
              static_cast<std::uint8_t>(d[2] << 4 | d[3]),
              static_cast<std::uint8_t>(d[4] << 4 | d[5])};
}

// Palette entries: a number 0-255, or "first-last".
std::optional<std::pair<int, int>> entry_range(const toml::Value& node, const std::string& setting,
                                               SettingsContext& context) {
  // A single number becomes a range of one entry, 7 giving 7-7, so callers handle both forms
  // alike.
  if (node.type() == toml::Type::integer) {
    const auto v = context.integer(node, setting, 0, kPaletteEntries - 1);
    if (!v) return std::nullopt;
    return std::pair{static_cast<int>(*v), static_cast<int>(*v)};
  }
  // Reports the text as written and returns the empty result, so each refusal below is a single
  // return.
  const auto fail = [&](const std::string& written) {
    context.diagnostics().error(
        context.place_of(node), setting + " " + written + " is not a palette entry or range",
        "write a number 0-255 or a range \"first-last\", such as \"240-255\"");
    return std::nullopt;
  };
  if (node.type() != toml::Type::string) return fail("(a value of another type)");
  const std::string text(*context.string(node, setting));
  const auto dash = text.find('-');
  // Takes one to three decimal digits and nothing else, not even a space, and gives -1 otherwise.
  // Three digits cannot overflow but can reach 999, so the 255 limit is tested by the caller.
  const auto number = [](std::string_view s) {
    int v = 0;
    if (s.empty() || s.size() > 3) return -1;
    for (const char c : s) {
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  // A string must be a range: "12" in quotes is refused, while the bare number 12 is taken above.
  if (dash == std::string::npos) return fail("\"" + text + "\"");
  // Splits at the first dash. "-5" leaves an empty first part and "1-2-3" leaves "2-3" as the
  // last, and both come back as -1. A range written backwards, such as "20-10", is refused too.
  const int first = number(std::string_view(text).substr(0, dash));
  const int last = number(std::string_view(text).substr(dash + 1));
  if (first < 0 || last < 0 || first > 255 || last > 255 || first > last)
    return fail("\"" + text + "\"");
  return std::pair{first, last};
}

// A colour or a list of them: the stops of a gradient.
std::vector<Rgb8> stops_of(const toml::Value& node, const std::string& setting,
                           SettingsContext& context) {
  // An element that is not a colour is skipped and the rest are still read, so several mistakes in
  // one list are met in one pass and the result can be shorter than the list.
  std::vector<Rgb8> stops;
  if (node.is_array()) {
    for (const toml::Value element : node)
      if (const auto c = colour_value(element, setting, context)) stops.push_back(*c);
  } else if (const auto c = colour_value(node, setting, context)) {
    stops.push_back(*c);
  }
  return stops;
}

// One [[picture.colour]] or [[picture.cycle]] table: its entries and their colours.
struct RangeTable {
  // Empty when the table could not be used; callers then skip it. `entries_at` is kept so that a
  // clash found later can point at the entries.
  std::optional<PaletteRange> range;
  Place entries_at;
  // Empty when the table gives no usable match; the caller then puts in CycleRange::kDefaultMatch.
  std::optional<int> match;
};

// Fetches its keys before report_unknown, and asks for `match` only in a cycling range, leaving it
// to report_unknown in a palette colour. A table without entries or colours stops there, since
// neither has a default.
RangeTable read_range_table(const toml::Value& table, const std::string& path, bool cycle,
                            SettingsContext& context) {
  TableReader t(table, path, context);
  RangeTable out;
  const toml::Value entries = t.get("entries");
  const toml::Value colours = t.get("colours");
  const toml::Value match = cycle ? t.get("match") : toml::Value();
  t.report_unknown();
  if (!entries || !colours) {
    context.diagnostics().error(context.place_of(table),
                                std::string(cycle ? "a cycling range" : "a palette colour") +
                                    " needs its entries and its colours",
                                "entries = \"160-175\", colours = [\"#102040\", \"#4080ff\"]");
    return out;
  }
  out.entries_at = context.place_of(entries);
  if (match)
    if (const auto v = context.integer(match, t.name("match"), 1, CycleRange::kMostMatch))
      out.match = static_cast<int>(*v);
  // Entries and colours are both read before either result is judged, so a mistake in one does not
  // hide a mistake in the other.
  const auto range = entry_range(entries, t.name("entries"), context);
  std::vector<Rgb8> stops = stops_of(colours, t.name("colours"), context);
  // One stop is enough for a palette colour but not for a cycle. The count is of the stops that
  // could be read, not of those written.
  if (cycle && stops.size() < 2 && !context.diagnostics().file_full(context.file())) {
    context.diagnostics().error(context.place_of(colours),
                                "a cycling range's colours are a gradient of two or more stops",
                                "write the first again at the end for a seamless cycle");
    return out;
  }
  if (!range || stops.empty()) return out;
  out.range = PaletteRange{range->first, range->second, std::move(stops)};
  return out;
}

// Every element of the array under `key` that is a table, read by `each`.
template <typename Each>
void each_table(TableReader& t, std::string_view key, SettingsContext& context, Each each) {
  // An absent key is no error: the list is optional.
  const toml::Value node = t.get(key);
  if (!node) return;
  const std::string name = t.name(key);
  if (!node.is_array()) {
    context.diagnostics().error(context.place_of(node),
                                name + " is a list of tables: write [[" + name + "]] above each");
    return;
  }
  // An element that is not a table is reported and the walk goes on with the next.
  for (const toml::Value element : node) {
    if (element.is_table())
      each(element);
    else
      context.diagnostics().error(context.place_of(element), "each " + name + " is a table");
  }
}

// Fills `out` setting by setting; one that is absent or unusable leaves the value already in the
// options. The order matters towards the end: reserved entries are read before colours, colours
// before cycles, and the count of free entries comes last because it needs all three.
void read_table(TableReader& t, SettingsContext& context, ShowToml& out) {
  PictureOptions& o = out.picture_options;
  out.picture = file_name(t, "file", context);
  if (const toml::Value node = t.get("fit"))
    if (const auto v = named(node, t.name("fit"), kFits, context)) o.fit = static_cast<Fit>(*v);
  // The 1 marks the last focus name as an alias: accepted, but left out of the printed list.
  if (const toml::Value node = t.get("focus"))
    if (const auto v = named(node, t.name("focus"), kFocuses, context, 1))
      o.focus = static_cast<Focus>(*v);
  if (const toml::Value node = t.get("background"))
    if (const auto c = colour_value(node, t.name("background"), context)) o.background = *c;
  // Kept outside the `if` because the check against the free entries, further down, points at this
  // value.
  const toml::Value colours = t.get("colours");
  if (colours)
    if (const auto v = context.integer(colours, t.name("colours"), 1, kPaletteEntries))
      o.colours = static_cast<int>(*v);
  if (const toml::Value node = t.get("reserve")) {
    if (!node.is_array())
      context.diagnostics().error(
          context.place_of(node),
          "picture.reserve is a list of entries and ranges: [\"240-255\", 7]");
    else
      for (const toml::Value element : node)
        if (const auto r = entry_range(element, t.name("reserve"), context))
          for (int i = r->first; i <= r->second; ++i) o.reserved.set(i);
  }
  if (const toml::Value node = t.get("dither"))
    if (const auto v = named(node, t.name("dither"), kDithers, context))
      o.dither = static_cast<DitherKind>(*v);
  if (const toml::Value node = t.get("dither_strength"))
    if (const auto v = context.integer(node, t.name("dither_strength"), 0, 100))
      o.dither_strength = static_cast<int>(*v);

  // `kept` starts from the reserve and gains the coloured entries; `cycling` starts empty. They
  // stay apart so that a clash can say which kind it met.
  std::bitset<kPaletteEntries> kept = o.reserved, cycling;
  each_table(t, "colour", context, [&](const toml::Value& table) {
    RangeTable r = read_range_table(table, t.name("colour"), false, context);
    if (!r.range) return;
    for (int i = r.range->first; i <= r.range->last; ++i) kept.set(i);
    o.colour_ranges.push_back(std::move(*r.range));
  });
  std::vector<Place> cycle_places;
  each_table(t, "cycle", context, [&](const toml::Value& table) {
    RangeTable r = read_range_table(table, t.name("cycle"), true, context);
    if (!r.range) return;
    // The whole range is tested before any of its entries is claimed, so a refused range takes
    // nothing. After 160-175, a range 170-180 is dropped with one error at entry 170, and 176-180
    // stay free for a later range.
    for (int i = r.range->first; i <= r.range->last; ++i) {
      if (!kept[i] && !cycling[i]) continue;
      context.diagnostics().error(
          r.entries_at,
          "entry " + std::to_string(i) + " of this cycling range is " +
              (cycling[i] ? "in another cycling range" : "reserved or given a colour"),
          "a cycling range's entries take the picture's own pixels");
      return;
    }
    for (int i = r.range->first; i <= r.range->last; ++i) cycling.set(i);
    o.cycles.push_back({std::move(*r.range), r.match.value_or(CycleRange::kDefaultMatch)});
  });
  // Counts the union, so an entry both reserved and coloured is taken off once. Reserving 240-255
  // and cycling 160-175 takes 32 entries and leaves 224: picture.colours = 224 passes and 225 is
  // an error.
  const int left = kPaletteEntries - static_cast<int>((kept | cycling).count());
  if (left == 0)
    context.diagnostics().error(t.place("reserve"),
                                "every palette entry is reserved, given a colour or cycling: none "
                                "is left for the picture");
  else if (o.colours && *o.colours > left)
    context.diagnostics().error(
        context.place_of(colours),
        "picture.colours is " + std::to_string(*o.colours) + ", but " + std::to_string(left) +
            " entries are left for the picture",
        std::to_string(kPaletteEntries - left) + " are reserved, given a colour or cycling");
  if (!out.picture && !context.diagnostics().file_full(context.file()))
    context.diagnostics().error(context.place_of(t.table()),
                                "[picture] names no file: its settings are for file = \"...\"");
}

}  // namespace

// The setting has two forms: a [picture] table with its options, or a plain `picture` value that
// gives only the file. The second leaves the picture options untouched.
void read_picture_setting(TableReader& top, SettingsContext& context, ShowToml& out) {
  const toml::Value node = top.get("picture");
  if (!node) return;
  if (node.is_table()) {
    // The table's own reader must have fetched every known key in read_table before report_unknown
    // is called on it.
    TableReader t(node, "picture", context);
    read_table(t, context, out);
    t.report_unknown();
    return;
  }
  out.picture = file_name(top, "picture", context);
}

}  // namespace mode13::authoring
