#pragma once

// show.toml: the settings of a show folder and the names of its files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/picture/picture_options.hpp"
#include "authoring/settings/toml_values.hpp"
#include "authoring/tune/midi_tune.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// A file that show.toml names: the name as written, and where it is written.
struct FileReference {
  std::string name;
  Place place;
};

// Bytes that show.toml sets in the payload directly, after everything else; unpack writes them
// for what no setting or file can express.
struct PayloadPatch {
  std::size_t offset = 0;
  std::vector<std::uint8_t> bytes;
};

// What show.toml gives beyond the settings that it writes into the content at once.
struct ShowToml {
  std::optional<FileReference> picture;
  PictureOptions picture_options;  // how an image that is no picture as it is becomes one
  std::optional<FileReference> script;
  std::optional<FileReference> tune;
  MidiChoice midi;                     // the notes that a MIDI tune takes
  std::optional<Place> midi_settings;  // where the first setting of `midi` stands
  std::array<std::optional<FileReference>, kCustomFontSlots> fonts;  // slot s: font s + 3
  std::optional<ClosingMessage> message;                             // plain, padded
  std::optional<std::uint32_t> message_check;
  std::optional<Place> music_on;  // where music_on is switched on
  std::vector<PayloadPatch> patches;
};

// Reads the settings of `root` (show.toml's top-level table) into `content` and `out`, reporting
// every problem through `context`, unknown settings last.
void read_show_toml(const toml::Value& root, SettingsContext& context, ShowContent& content,
                    ShowToml& out);

}  // namespace mode13::authoring
