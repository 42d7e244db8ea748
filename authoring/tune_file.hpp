#pragma once

// The show's tune from an author's file: MML text, or a raw .song of the song area's bytes.

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics.hpp"
#include "authoring/toml_values.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// A file whose name ends in ".song" holds the 10000 bytes of the song area as they stand; any
// other file is MML text (mml.hpp). The records of a .song are checked against the ranges the
// tune player defines, as settings are.
bool read_tune_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    bool raw_song, Song& song, SettingsContext& context);

}  // namespace mode13::authoring
