#pragma once

// One voice from a MIDI track's notes, as the PC speaker can play it: at every moment the chosen
// one of the notes that sound, a rest where none sounds.

#include <array>
#include <cstdint>
#include <vector>

#include "authoring/diagnostics/named_values.hpp"
#include "authoring/tune/midi_file.hpp"

namespace mode13::authoring {

// Which note sounds when several overlap.
enum class MidiVoice : std::uint8_t {
  highest,  // the melody in most arrangements
  lowest,   // the bass line
  last,     // the one struck last
};

// The names of the voices in show.toml and in messages.
inline constexpr std::array<NamedValue, 3> kTuneVoices = {{
    {"highest", static_cast<std::uint8_t>(MidiVoice::highest)},
    {"lowest", static_cast<std::uint8_t>(MidiVoice::lowest)},
    {"last", static_cast<std::uint8_t>(MidiVoice::last)},
}};

// A stretch of the voice: one note (a MIDI key) from `start` to the next part's start, or a rest.
struct VoicePart {
  static constexpr int kRest = -1;
  std::uint64_t start = 0;
  int key = kRest;
};

struct SingleVoice {
  std::vector<VoicePart> parts;  // the first from tick 0; none when the track ends at tick 0
  std::uint64_t end = 0;         // where the last part ends: the end of the track
  int notes = 0;                 // notes struck on the chosen channels
  int notes_heard = 0;           // of them, the notes the voice plays for a tick or more
};

// The voice of the notes of `track` on the channels whose bits are set in `channels` (bit c for
// channel c, 0-15). The events at one tick all take effect before the voice is chosen, so a note
// that ends where the next begins passes to it without a gap. A part begins wherever the chosen
// note changes, and also where the sounding key is struck again. Notes still sounding at the
// track's end end there.
SingleVoice single_voice(const MidiTrack& track, std::uint16_t channels, MidiVoice voice);

}  // namespace mode13::authoring
