// The settings table: README.md's table is written from it, and the ranges and names it gives the
// studio's form are the ones the reader of show.toml holds an author to.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "authoring/folder/show_folder.hpp"
#include "authoring/settings/settings_table.hpp"
#include "support/process.hpp"

namespace mode13::authoring {
namespace {

bool has_error(const std::string& toml) {
  MemoryFolder folder;
  folder.add("show.toml", toml);
  auto content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  load_show_folder(folder, *content, diagnostics);
  return diagnostics.has_errors();
}

// `key = value` in its section; clip_left with the widest clip_right, whose shipped value is less.
std::string setting(const SettingRow& row, const SettingKey& key, std::int64_t value) {
  std::string out;
  if (!row.section.empty()) out.append("[").append(row.section).append("]\n");
  out.append(key.name).append(" = ").append(std::to_string(value)).append("\n");
  if (key.name == "clip_left") out.append("clip_right = 320\n");
  return out;
}

TEST(SettingsTable, ReadmeHoldsTheTableWrittenOut) {
  const std::string readme = testing::read_file(MODE13_SOURCE_DIR "/README.md");
  EXPECT_NE(readme.find(settings_markdown()), std::string::npos)
      << "README.md's table of settings should read:\n"
      << settings_markdown();
}

// A key is named in its row (or stands in a range of them there, `3` … `7`), and each of its
// choices in its section's text.
TEST(SettingsTable, EachKeyIsNamedInItsRowAndEachChoiceInItsSection) {
  for (const SettingRow& row : setting_rows()) {
    std::string text;
    for (const SettingRow& other : setting_rows())
      if (other.section == row.section)
        text.append(other.takes).append(" ").append(other.meaning).append(" ");
    for (const SettingKey& key : row.keys) {
      if (key.name.empty()) continue;
      EXPECT_TRUE(row.setting.find(key.name) != std::string_view::npos ||
                  row.setting.find("\u2026") != std::string_view::npos)
          << row.setting << ": " << key.name;
      for (const NamedValue& choice : key.choices)
        EXPECT_NE(text.find(choice.name), std::string::npos) << row.setting << ": " << choice.name;
    }
  }
}

// Every number a key takes on its own, at both ends of its range and just beyond them.
TEST(SettingsTable, TheReaderTakesEachRangeAndNothingBeyondIt) {
  int checked = 0;
  for (const SettingRow& row : setting_rows()) {
    // Those that take a picture, a MIDI file or a list of tables with them are met elsewhere.
    if (row.repeated || row.section == "picture" || row.section == "tune") continue;
    for (const SettingKey& key : row.keys) {
      if (key.name.empty() || key.max < key.min ||
          (key.kind != SettingKind::integer && key.kind != SettingKind::choice))
        continue;
      EXPECT_FALSE(has_error(setting(row, key, key.min))) << setting(row, key, key.min);
      EXPECT_FALSE(has_error(setting(row, key, key.max))) << setting(row, key, key.max);
      EXPECT_TRUE(has_error(setting(row, key, key.min - 1))) << setting(row, key, key.min - 1);
      EXPECT_TRUE(has_error(setting(row, key, key.max + 1))) << setting(row, key, key.max + 1);
      ++checked;
    }
  }
  EXPECT_GE(checked, 12);
}

}  // namespace
}  // namespace mode13::authoring
