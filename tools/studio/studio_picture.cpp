// show_picture: the show's picture as the importer made it, for the page to show beside its
// settings: the report that 'mode13 check' turns into its note, the entries kept from the picture
// and the ranges given colours, and the pixels and palette themselves.

#include "authoring/settings/setting_names.hpp"
#include "tools/studio/diagnostics_json.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

namespace {

// as_is leaves the switch and shares the last return with a value that matches no enumerator, so
// the caller gets text in every case. With no default label, a compiler can warn here when an
// enumerator is added.
const char* way_name(authoring::PictureReport::Way way) {
  switch (way) {
    case authoring::PictureReport::Way::numbered:
      return "numbered";
    case authoring::PictureReport::Way::built:
      return "built";
    case authoring::PictureReport::Way::as_is:
      break;
  }
  return "as_is";
}

// Takes the enums of fit, focus and dither alike: the cast narrows each to the byte that the name
// tables are searched by.
std::string_view named(std::span<const authoring::NamedValue> names, auto value) {
  return authoring::name_of_value(names, static_cast<std::uint8_t>(value));
}

std::string hex(const authoring::Rgb8& c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  // The high four bits come first, then the low four, so each channel takes exactly two digits and
  // keeps its leading zero: r 10, g 255, b 0 gives "#0aff00".
  for (const std::uint8_t v : {c.r, c.g, c.b}) out += kDigits[v >> 4], out += kDigits[v & 15];
  return out;
}

// The entries set in `entries` as a list of [first, last] runs.
void write_runs(JsonText& json, const std::bitset<kPaletteEntries>& entries) {
  json.begin_array();
  // i has no step in the loop header because it moves by one over a clear entry but past a whole
  // run over a set one. Entries 0, 1, 2 and 5 give [[0,2],[5,5]], and an empty set gives [].
  for (int i = 0; i < kPaletteEntries;) {
    if (!entries[i]) {
      ++i;
      continue;
    }
    // The bound is tested before the entry is read, since indexing a bitset past its end is
    // undefined; a run that reaches the last palette entry stops there.
    int last = i;
    while (last + 1 < kPaletteEntries && entries[last + 1]) ++last;
    json.begin_array().value(i).value(last).end_array();
    i = last + 1;
  }
  json.end_array();
}

// Writes members only: the caller must have an object open and must close it, which lets a cycle
// add its own "match" beside them.
void write_range(JsonText& json, const authoring::PaletteRange& range) {
  json.member("first", range.first).member("last", range.last);
  json.key("colours").begin_array();
  for (const authoring::Rgb8& stop : range.stops) json.value(hex(stop));
  json.end_array();
}

void write_report(JsonText& json, const authoring::PictureReport& r) {
  // "dither" gives the report's value only for a built picture; for the other two ways it is
  // "none", whatever r.dither holds.
  json.begin_object()
      .member("way", way_name(r.way))
      .member("format", authoring::format_name(r.format))
      .member("width", r.width)
      .member("height", r.height)
      .member("orientation", r.orientation)
      .member("fit", named(authoring::kFits, r.fit))
      .member("focus", named(authoring::kFocuses, r.focus))
      .member("cropped", r.cropped)
      .member("framed", r.framed)
      .member("reshaped", r.reshaped)
      .member("scaled", r.scaled)
      .member("colours", r.colours)
      .member("reserved", r.reserved)
      .member("cycling", r.cycling)
      .member("dither", r.way == authoring::PictureReport::Way::built
                            ? named(authoring::kDithers, r.dither)
                            : std::string_view("none"))
      .member("note", authoring::describe(r))
      .end_object();
}

// All four lists are written even when empty, so the page can read each key without testing for
// it.
void write_options(JsonText& json, const authoring::PictureOptions& o) {
  json.begin_object();
  json.key("reserved");
  write_runs(json, o.reserved);
  json.key("cycled");
  write_runs(json, o.cycled);
  json.key("colour_ranges").begin_array();
  for (const auto& range : o.colour_ranges) {
    json.begin_object();
    write_range(json, range);
    json.end_object();
  }
  json.end_array();
  json.key("cycles").begin_array();
  for (const auto& cycle : o.cycles) {
    json.begin_object();
    write_range(json, cycle.range);
    json.member("match", cycle.match).end_object();
  }
  json.end_array().end_object();
}

}  // namespace

StudioResult show_picture(const StudioShow& show) {
  const LoadedShow loaded = show.load();
  // A reference into loaded, as are slots and picture below, so loaded has to live until the
  // result is made.
  const auto& report = loaded.report;
  JsonText json;
  json.begin_object().member("ok", loaded.ok).member("imported", report.picture.has_value());
  json.key("report");
  // Without an imported picture "report" is null, while "options" is still written. A load that
  // fails does not return early either: "ok" is false and the rest follows, with the diagnostics.
  if (report.picture)
    write_report(json, *report.picture);
  else
    json.null();
  json.key("options");
  write_options(json, report.picture_options);
  // The cycling slots that run from the start, whose entries the show rotates.
  json.key("cycling").begin_array();
  const CycleTable& slots = loaded.content->cycle_slots;
  // Slots that are off are left out, so a position in the list is not a slot number; with slots 0
  // and 2 running, the second object says "slot" 2.
  for (int s = 0; s < kCycleSlotCount; ++s)
    if (slots.mode[s] != kCycleOff)
      json.begin_object()
          .member("slot", s)
          .member("first", static_cast<int>(slots.first[s]))
          .member("last", static_cast<int>(slots.last[s]))
          .end_object();
  json.end_array();
  write_diagnostics(json, loaded.diagnostics, show.name());
  json.end_object();
  const Picture& picture = loaded.content->picture;
  // The pixels and palette are copied into the result because the content they lie in is freed
  // when this function returns.
  return {json.take(),
          {{"pixels", {picture.pixels.begin(), picture.pixels.end()}},
           {"palette", {picture.palette.begin(), picture.palette.end()}}}};
}

}  // namespace mode13::studio
