#pragma once

// Tunes from Standard MIDI Files (format 0 or 1), reduced to the one voice that the PC speaker
// plays and turned into the song area's note records.
//
// The notes come from one track, on chosen channels: by default the first track that has notes,
// on every channel but 10, the percussion channel. Where notes overlap, the voice takes the
// highest (the default), the lowest or the last struck; where none sounds, a rest. The voice's
// times come from the file's tempo map, and become note records by the rules every tune source
// shares (song_writer.hpp). Every note plays legato: a note that meets the next passes to it
// without a gap, and a gap becomes a rest. The tune ends with its track's end, so that it loops
// in time. MIDI key 69 is A at 440 Hz; keys outside the engine's nine octaves (C1 to B9: keys
// 24-131) are moved into them by whole octaves. Velocity is ignored.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/tune/midi_voice.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// What show.toml's [tune] chooses from a MIDI file, with the places where it does so.
struct MidiChoice {
  std::optional<int> track_number;  // 1 the file's first track chunk
  std::optional<std::string> track_name;
  Place track_at;
  std::optional<int> channel;  // 1-16
  Place channel_at;
  MidiVoice voice = MidiVoice::highest;
  int transpose = 0;  // semitones
};

// Fills `song` (all 10000 bytes) from the MIDI file's bytes. Errors and warnings go to
// `diagnostics`, and notes on what was taken from the file; false when any error was found.
bool song_from_midi(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    const MidiChoice& choice, Song& song, Diagnostics& diagnostics);

}  // namespace mode13::authoring
