#pragma once

// show.toml as the tools write it: every setting of a content, each with a comment that says
// what it does and what it takes.

#include <array>
#include <string>
#include <vector>

#include "authoring/settings/show_settings.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// The names of the files that the show.toml refers to.
struct FolderNames {
  std::string picture;
  std::string script;
  std::string tune;
  std::array<std::string, kCustomFontSlots> fonts;  // empty: that font is not custom
};

struct TomlExtras {
  bool allow_out_of_range = false;
  // The lines of a [picture] table that stand for `picture = "..."` (an author's own picture).
  std::string picture_table;
  std::vector<PayloadPatch> patches;
};

std::string show_toml_text(const ShowContent& content, const FolderNames& names,
                           const TomlExtras& extras);

// A TOML basic string for `text` (UTF-8): quotes, backslashes and control characters escaped,
// and the no-break space too, so that it stays visible.
std::string toml_string(std::string_view text);

}  // namespace mode13::authoring
