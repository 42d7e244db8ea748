#pragma once

// The example show's tune (examples/midi-tune) as a sequencer would export it: a Standard MIDI
// File of format 1 with a conductor track (tempo, metre, a slower tempo for the last two bars), a
// lead with chords under its long notes, a bass line and drums on channel 10.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mode13::midi_example {

inline constexpr const char* kTuneFile = "tune.mid";

inline constexpr int kTicksPerQuarter = 480;
inline constexpr int kTicksPerBar = 4 * kTicksPerQuarter;  // 4/4 throughout
inline constexpr int kBars = 16;
inline constexpr std::uint32_t kTempo = 454545;         // microseconds a quarter: 132 a minute
inline constexpr std::uint32_t kClosingTempo = 576923;  // 104 a minute
inline constexpr int kClosingTempoBar = 15;  // from the start of this bar, counted from 1

// A note of the lead's melody: its MIDI key (69 is A at 440 Hz) and where it sounds, in MIDI
// ticks from the start.
struct MelodyNote {
  int key;
  std::uint32_t start;
  std::uint32_t length;
};

// The melody, the lead's highest voice, in order. Chord notes sound below some of its notes.
std::vector<MelodyNote> melody();

// The whole file, the same bytes every time.
std::string tune_file();

// Writes tune.mid into the show folder `dir`. Throws std::runtime_error when it cannot.
void write_example_files(const std::filesystem::path& dir);

}  // namespace mode13::midi_example
