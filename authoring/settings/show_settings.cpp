/*
 * Reads a parsed show.toml into two places: plain values go straight into ShowContent, while file
 * names, the closing message and the patches go into ShowToml. read_show_toml drives the work,
 * taking the top-level keys and then one section after another, each through a TableReader.
 * Problems are reported to the shared SettingsContext and reading goes on, so one run can show
 * several errors, and a setting that cannot be used leaves its target as it was. Two orders
 * matter: allow_out_of_range is read before the values it affects, and unknown names are reported
 * after the keys have been asked for.
 */
#include "authoring/settings/show_settings.hpp"

#include <cstdio>

#include "authoring/settings/near_names.hpp"
#include "authoring/settings/picture_settings.hpp"
#include "authoring/settings/setting_names.hpp"
#include "authoring/settings/settings_sections.hpp"
#include "authoring/settings/tune_settings.hpp"
#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "effects/opening_effects.hpp"
#include "effects/picture_effects.hpp"

namespace mode13::authoring {

namespace {

// Every effect the show has a name, and no more.
static_assert(kOpeningEffects.size() == kHighestOpeningEffect + 1);
// Only the number of names is checked, not their order. read_effects finds the closing-only effect
// by index and takes the entry effects from the front, so the list also has to stay sorted by
// value.
static_assert(kPictureEffects.size() == kHighestPictureEffect + 1);

// Names a character that cannot be printed in a message, with at least four digits: a tab becomes
// U+0009. The longest result, eight digits, still fits the buffer.
std::string hex_label(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(v));
  return buf;
}

// The table under `key`, or none (after an error when something else stands there).
toml::Value subtable(TableReader& parent, std::string_view key, SettingsContext& context) {
  const toml::Value value = parent.get_section(key);
  // A missing table passes through as an empty value, which the callers read as a section with
  // nothing set. After the error below the section is treated the same way.
  if (!value || value.is_table()) return value;
  context.diagnostics().error(
      context.place_of(value),
      parent.name(key) + " is a table of settings: write [" + parent.name(key) + "] above them");
  return {};
}

// "a number 0-9 also serves": the numbers of effects 0 to `highest`.
std::string effect_numbers(int highest) {
  return "a number 0-" + std::to_string(highest) + " also serves";
}

void read_effects(TableReader& t, SettingsContext& context, ShowContent& content) {
  // Each effect setting names its own effects: the entry effects are the picture effects but the
  // last, which serves only for closing.
  const auto closing_only = kPictureEffects[kHighestPictureEffect];
  // Ten names, values 0 to 9, so the last picture effect is not among the names offered for entry.
  const auto entry_effects = std::span(kPictureEffects).first(kHighestEntryEffect + 1);
  const auto effect = [&](std::string_view key, std::span<const NamedValue> names,
                          std::uint8_t& field, int highest, const char* what) {
    const toml::Value value = t.get(key);
    if (!value) return;
    std::optional<std::uint8_t> v;
    const auto name = value.string();
    const bool entry = what == std::string_view("entry effect");
    // The closing-only name is let through here although choice would refuse it, so that the range
    // test below can report it. Under allow_out_of_range it can then still be stored.
    if (entry && name && *name == closing_only.name) {
      v = closing_only.value;
    } else if (entry && name && !value_of_name(names, *name) &&
               !near_names(*name, std::array{closing_only.name}).empty()) {
      // A misspelling close to the closing-only name gets this explanation, because the entry
      // names passed to choice do not include the one the author meant.
      context.diagnostics().error(
          context.place_of(value),
          t.name(key) + " \"" + std::string(*name) + "\" is not one of its names",
          std::string(closing_only.name).insert(0, 1, '"') + "\" serves only as a closing effect");
      return;
    } else {
      v = context.choice(value, t.name(key), names, effect_numbers(highest));
      if (!v) return;
    }
    // For the entry effect, 10 lands here, whether given by name or by number, while 12 falls to
    // the next branch as a number without an effect. For closing, highest is itself 10, so 10
    // passes without a report.
    if (*v == closing_only.value && highest < closing_only.value)
      context.out_of_range(
          context.place_of(value),
          t.name(key) + " " +
              (name ? std::string(1, '"').append(*name).append(1, '"')
                    : std::to_string(*v) + " (" + std::string(closing_only.name) + ")") +
              " serves only as a closing effect",
          "as an entry effect it would run frames before the scroller has "
          "its font");
    else if (*v > highest)
      context.out_of_range(context.place_of(value),
                           std::string(what) + " " + std::to_string(*v) + " names no effect",
                           "the " + std::string(what) + "s are 0-" + std::to_string(highest));
    // Reached after a range report too, so the field then holds the value the author asked for.
    field = *v;
  };
  effect("opening", kOpeningEffects, content.options.opening_effect, kHighestOpeningEffect,
         "opening effect");
  effect("entry", entry_effects, content.options.entry_effect, kHighestEntryEffect, "entry effect");
  effect("closing", kPictureEffects, content.options.closing_effect, kHighestPictureEffect,
         "closing effect");
}

void read_tune(TableReader& t, SettingsContext& context, ShowContent& content, ShowToml& out) {
  out.tune = file_name(t, "file", context);
  read_midi_choice(t, context, out);
  if (const toml::Value value = t.get("music_on")) {
    if (const auto v = context.flag(value, t.name("music_on"))) {
      content.music_on = *v;
      // The place is kept only when the music is on, since that is the case that needs a tune with
      // notes, and a later message can then point at this setting.
      if (*v != 0) out.music_on = context.place_of(value);
    }
  }
}

// Reads the other fields even when the slot number is unusable, so that their mistakes are
// reported too, and writes nothing until the end. The caller shares seen among the tables of one
// list, which is how a repeated slot is noticed.
void read_cycle_slot(const toml::Value& table, SettingsContext& context, ShowContent& content,
                     std::array<bool, kCycleSlotCount>& seen) {
  TableReader t(table, "cycling.slots", context);
  const toml::Value slot_value = t.get("slot");
  int slot = -1;  // none usable
  if (!slot_value) {
    context.diagnostics().error(context.place_of(table),
                                "a cycling slot needs its number: slot = 0-15");
  } else if (const auto v = context.integer(slot_value, t.name("slot"), 0, kCycleSlotCount - 1)) {
    slot = static_cast<int>(*v);
    if (seen[slot]) {
      context.diagnostics().error(context.place_of(slot_value),
                                  "cycling slot " + std::to_string(slot) + " is given twice");
      // The first table for a slot stands: if two give slot = 3, the second is reported and its
      // values are dropped.
      slot = -1;
    } else {
      seen[slot] = true;
    }
  }
  CycleTable& c = content.cycle_slots;
  const auto first = t.byte("first");
  const auto last = t.byte("last");
  const auto counter = t.byte("counter");
  std::optional<std::uint8_t> mode;
  if (const toml::Value value = t.get("mode"))
    mode = context.choice(value, t.name("mode"), kCycleModes,
                          "a number 0-255 also serves: 1 toward lower, 2 off, any other "
                          "toward higher");
  std::optional<std::int64_t> delay;
  if (const toml::Value value = t.get("delay"))
    delay = context.integer(value, t.name("delay"), -128, 127);
  t.report_unknown();
  if (slot < 0) return;
  // Each field is stored only if it was given, so what a table leaves out keeps the value content
  // already had.
  if (first) c.first[slot] = *first;
  if (last) c.last[slot] = *last;
  if (counter) c.counter[slot] = *counter;
  if (mode) c.mode[slot] = *mode;
  if (delay) c.delay[slot] = static_cast<std::int8_t>(*delay);
}

void read_cycling(TableReader& t, SettingsContext& context, ShowContent& content) {
  const toml::Value slots = t.get("slots");
  if (!slots) return;
  if (!slots.is_array()) {
    context.diagnostics().error(context.place_of(slots),
                                "cycling.slots is a list of slots: [{ slot = 0, ... }, ...]");
    return;
  }
  std::array<bool, kCycleSlotCount> seen{};
  for (const toml::Value element : slots) {
    if (element.is_table())
      read_cycle_slot(element, context, content, seen);
    else
      context.diagnostics().error(context.place_of(element),
                                  "a cycling slot is a table: { slot = 0, first = 160, ... }");
  }
}

// Walks over the table's own keys instead of asking for known ones, so a wrong key is reported
// here and needs no report_unknown.
void read_fonts(const toml::Value& table, SettingsContext& context, ShowToml& out) {
  for (const toml::Value value : table) {
    const std::string_view k = value.key();
    // Only a single digit counts as a number; "03", "12" and "x" become -1 and fail the range test
    // below.
    const int number = k.size() == 1 && k[0] >= '0' && k[0] <= '9' ? k[0] - '0' : -1;
    if (number < kFirstCustomFont || number > kHighestFont) {
      context.diagnostics().error(
          context.place_of_key(value),
          "fonts." + std::string(k) + ": custom fonts are numbers " +
              std::to_string(kFirstCustomFont) + "-" + std::to_string(kHighestFont),
          "fonts 0-" + std::to_string(kFirstCustomFont - 1) + " are the adapter's own");
      continue;
    }
    const auto name = context.string(value, "fonts." + std::string(k));
    if (name && name->empty())
      context.diagnostics().error(context.place_of(value),
                                  "fonts." + std::string(k) + " names no file");
    else if (name)
      out.fonts[number - kFirstCustomFont] =
          FileReference{std::string(*name), context.place_of(value)};
  }
}

// Turns the text into a row of code page 437 bytes. Counting goes on past bad and surplus
// characters, so each bad one gets its own error and the total is right, but out.message is set
// only if there was no error.
void read_message(const toml::Value& value, SettingsContext& context, ShowToml& out) {
  const auto text = context.string(value, "closing_message");
  if (!text) return;
  const std::vector<int> columns = context.string_columns(value);
  const Place at = context.place_of(value);
  // Gives the k-th character its own column, or the start of the whole value when no column is
  // known for it.
  const auto place_of_char = [&](std::size_t k) {
    Place p = at;
    if (k < columns.size()) p.column = columns[k];
    return p;
  };
  ClosingMessage plain{};
  // Spaces pad a short text: "Bye" fills three places and leaves 61 blank.
  plain.fill(' ');
  std::size_t count = 0;
  bool ok = true;
  // The loop has no step of its own because next_code_point moves pos past the character it reads.
  for (std::size_t pos = 0; pos < text->size();) {
    const auto cp = next_code_point(*text, pos);
    if (!cp) break;  // the TOML reader has checked the UTF-8 already
    const auto b = unicode_to_cp437(*cp);
    if (!b) {
      std::string shown;
      append_utf8(shown, *cp);
      context.diagnostics().error(
          place_of_char(count),
          (*cp < 0x20 ? hex_label(*cp) : "'" + shown + "'") + " has no code page 437 form");
      ok = false;
    } else if (count < plain.size()) {
      plain[count] = *b;
    }
    ++count;
  }
  // With 70 characters the error points at index 64, the 65th character.
  if (count > kClosingMessageSize) {
    context.diagnostics().error(
        place_of_char(kClosingMessageSize),
        "the closing message has " + std::to_string(count) + " characters; the text row shows 64",
        "this is the first that does not fit");
    ok = false;
  }
  if (ok) out.message = plain;
}

// Gives no value for an odd number of digits or for anything that is not a digit, including
// spaces. An empty string gives an empty list, which read_patches refuses.
std::optional<std::vector<std::uint8_t>> hex_bytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "4F" gives 4 × 16 + 15 = 79.
    bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
  }
  return bytes;
}

// A faulty patch is reported and skipped while the rest are still read. The good ones are
// collected in file order, and nothing is written to the content here.
void read_patches(const toml::Value& patches, SettingsContext& context, ShowToml& out) {
  if (!patches.is_array()) {
    context.diagnostics().error(context.place_of(patches),
                                "patch is a list of [[patch]] tables of offset and bytes");
    return;
  }
  for (const toml::Value element : patches) {
    if (!element.is_table()) {
      context.diagnostics().error(context.place_of(element),
                                  "a patch is a table of offset and bytes");
      continue;
    }
    TableReader t(element, "patch", context);
    const toml::Value offset = t.get("offset");
    const toml::Value bytes = t.get("bytes");
    t.report_unknown();
    if (!offset || !bytes) {
      context.diagnostics().error(context.place_of(element),
                                  "a patch needs its offset and its bytes");
      continue;
    }
    const auto at = context.integer(offset, "patch.offset", 0, kPayloadSize - 1);
    const auto hex = context.string(bytes, "patch.bytes");
    if (!at || !hex) continue;
    auto decoded = hex_bytes(*hex);
    if (!decoded || decoded->empty()) {
      context.diagnostics().error(context.place_of(bytes),
                                  "patch.bytes is a string of hexadecimal byte values, two "
                                  "digits each");
      continue;
    }
    // Compares with the room left instead of adding offset and size: at the last offset,
    // kPayloadSize - 1, exactly one byte fits.
    if (decoded->size() > kPayloadSize - static_cast<std::size_t>(*at)) {
      context.diagnostics().error(
          context.place_of(bytes),
          "the patch reaches beyond the content's " + std::to_string(kPayloadSize) + " bytes");
      continue;
    }
    out.patches.push_back({static_cast<std::size_t>(*at), std::move(*decoded)});
  }
}

}  // namespace

// A missing key, a value that is not a string and an empty name all give no value, but a missing
// key is no error here. The place is kept with the name so that later messages about the file can
// point at the setting.
std::optional<FileReference> file_name(TableReader& table, std::string_view key,
                                       SettingsContext& context) {
  const toml::Value value = table.get(key);
  if (!value) return std::nullopt;
  const auto name = context.string(value, table.name(key));
  if (!name) return std::nullopt;
  if (name->empty()) {
    context.diagnostics().error(context.place_of(value), table.name(key) + " names no file");
    return std::nullopt;
  }
  return FileReference{std::string(*name), context.place_of(value)};
}

void read_show_toml(const toml::Value& root, SettingsContext& context, ShowContent& content,
                    ShowToml& out) {
  TableReader top(root, "", context);
  // Has to come first: range reports made before this point would not know that the file allows
  // such values.
  if (const toml::Value value = top.get("allow_out_of_range"))
    if (const auto v = context.boolean(value, "allow_out_of_range"); v && *v)
      context.allow_out_of_range(true);

  read_picture_setting(top, context, out);
  out.script = file_name(top, "script", context);
  if (const toml::Value value = top.get("closing_message")) read_message(value, context, out);
  if (const toml::Value value = top.get("closing_message_check"))
    if (const auto v = context.integer(value, "closing_message_check", 0, 0xFFFFFFFF))
      out.message_check = static_cast<std::uint32_t>(*v);

  // Every section is read, those the file leaves out as empty tables, so that the names of each
  // are known when a setting written in the wrong one is reported.
  const auto section = [&](std::string_view key, auto read) {
    TableReader t(subtable(top, key, context), std::string(key), context);
    read(t);
    t.report_unknown();
  };
  section("effects", [&](TableReader& t) { read_effects(t, context, content); });
  section("tune", [&](TableReader& t) { read_tune(t, context, content, out); });
  section("cycling", [&](TableReader& t) { read_cycling(t, context, content); });
  // Has no TableReader of its own because read_fonts checks the keys itself.
  read_fonts(subtable(top, "fonts", context), context, out);
  section("scroller", [&](TableReader& t) { read_scroller(t, context, content); });
  section("band", [&](TableReader& t) { read_band(t, context, content); });
  if (const toml::Value value = top.get("patch")) read_patches(value, context, out);
  // Stands after the last lookup in the top table, since a key not yet asked for would count as
  // unknown.
  top.report_unknown();
  context.report_unknown_settings();
}

}  // namespace mode13::authoring
