#pragma once

// The sections of show.toml, each read into the content by its own file.

#include "authoring/settings/show_settings.hpp"
#include "authoring/settings/toml_values.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// [scroller] and [band] (scroller_settings.cpp).
void read_scroller(TableReader& t, SettingsContext& context, ShowContent& content);
void read_band(TableReader& t, SettingsContext& context, ShowContent& content);

// The file named by `key` of `table`, when it is given as a string that names one
// (show_settings.cpp).
std::optional<FileReference> file_name(TableReader& table, std::string_view key,
                                       SettingsContext& context);

}  // namespace mode13::authoring
