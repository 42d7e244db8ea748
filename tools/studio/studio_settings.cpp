// settings_table: the settings of show.toml as the page's form takes them, from the table that
// README.md's table is written from (authoring/settings/settings_table.hpp).

#include "authoring/settings/settings_table.hpp"
#include "tools/studio/json_text.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

namespace {

// hex leaves the switch and shares the last return, which also answers for a value outside the
// enumerators.
const char* kind_name(authoring::SettingKind kind) {
  using authoring::SettingKind;
  switch (kind) {
    case SettingKind::file:
      return "file";
    case SettingKind::text:
      return "text";
    case SettingKind::flag:
      return "flag";
    case SettingKind::integer:
      return "integer";
    case SettingKind::numbers:
      return "numbers";
    case SettingKind::choice:
      return "choice";
    case SettingKind::colour:
      return "colour";
    case SettingKind::colours:
      return "colours";
    case SettingKind::entries:
      return "entries";
    case SettingKind::list:
      return "list";
    case SettingKind::table:
      return "table";
    case SettingKind::hex:
      break;
  }
  return "hex";
}

void write_key(JsonText& json, const authoring::SettingKey& key) {
  json.begin_object().member("name", key.name).member("kind", kind_name(key.kind));
  // A max below min means that the key has no range, and both members are then left out. Equal
  // bounds still count: min 0 and max 0 are written as a range of one value.
  if (key.max >= key.min) json.member("min", key.min).member("max", key.max);
  // Written for every kind of key, as an empty list when there are no choices.
  json.key("choices").begin_array();
  for (const auto& choice : key.choices)
    json.begin_object()
        .member("name", choice.name)
        .member("value", static_cast<int>(choice.value))
        .end_object();
  json.end_array().end_object();
}

}  // namespace

// Builds one object: "settings" holds a row for each setting, each row holds its "keys", and
// "markdown" carries the same table as text. It needs no show and hands back no files.
StudioResult settings_table() {
  JsonText json;
  json.begin_object().member("ok", true).key("settings").begin_array();
  for (const auto& row : authoring::setting_rows()) {
    json.begin_object()
        .member("section", row.section)
        .member("repeated", row.repeated)
        .member("setting", row.setting)
        .member("takes", row.takes)
        .member("meaning", row.meaning);
    json.key("keys").begin_array();
    // A key with an empty name is skipped, so a row whose keys all lack names has an empty "keys"
    // list.
    for (const auto& key : row.keys)
      if (!key.name.empty()) write_key(json, key);
    json.end_array().end_object();
  }
  json.end_array().member("markdown", authoring::settings_markdown()).end_object();
  return {json.take(), {}};
}

}  // namespace mode13::studio
