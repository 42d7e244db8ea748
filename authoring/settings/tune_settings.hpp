#pragma once

// [tune]'s choice of the notes that a MIDI file gives the tune: track, channel, voice, transpose.

#include "authoring/settings/show_settings.hpp"
#include "authoring/settings/toml_values.hpp"

namespace mode13::authoring {

// Reads the settings of `t` that choose notes from a MIDI file into out.midi, and where the first
// of them stands into out.midi_settings.
void read_midi_choice(TableReader& t, SettingsContext& context, ShowToml& out);

}  // namespace mode13::authoring
