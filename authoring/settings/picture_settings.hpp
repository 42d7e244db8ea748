#pragma once

// show.toml's picture: `picture = "FILE"`, or a [picture] table of the file and of how an image
// that is not already a 320x200 picture of at most 256 colours becomes one.

#include "authoring/settings/show_settings.hpp"
#include "authoring/settings/toml_values.hpp"

namespace mode13::authoring {

// Reads the top-level `picture` into out.picture and out.picture_options.
void read_picture_setting(TableReader& top, SettingsContext& context, ShowToml& out);

}  // namespace mode13::authoring
