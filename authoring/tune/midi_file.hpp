#pragma once

// Standard MIDI Files, read into what a tune takes from them: the notes of each track, the tempo
// changes and time signatures, the tracks' names and ends.
//
// A file is a header chunk "MThd" (format, number of tracks, time division) and track chunks
// "MTrk"; chunks of other types are skipped. A track is a list of events, each after a
// variable-length delta time in ticks: channel messages (with running status: a data byte where a
// status byte is due repeats the last channel status), meta events (FFh type length data) and
// SysEx (F0h or F7h, length, data). Every event is read and checked; note on and note off
// (note on with velocity 0 is a note off), tempo, time signature, track name and end of track are
// kept, the rest is passed over. Running status survives meta events and SysEx, which only
// tolerates files that would otherwise be refused.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mode13::authoring {

struct MidiEvent {
  enum class Kind : std::uint8_t { note_on, note_off, tempo, time_signature };
  std::uint64_t tick = 0;  // from the start of the track
  Kind kind = Kind::note_on;
  std::uint8_t channel = 0;  // 0-15 (shown as 1-16)
  std::uint8_t key = 0;      // 0-127, 60 the middle C
  // tempo: microseconds per quarter note; time signature: numerator << 8 | the denominator's
  // power of two.
  std::uint32_t value = 0;
};

struct MidiTrack {
  std::size_t offset = 0;         // of its chunk in the file
  std::string name;               // its first name event, as UTF-8; empty when it has none
  std::vector<MidiEvent> events;  // in the file's order, so in order of tick
  std::uint64_t end_tick = 0;     // its end of track event, else its last event
};

// Ticks per quarter note, or SMPTE time: frames per second and ticks per frame.
struct TimeDivision {
  bool smpte = false;
  int ticks_per_quarter = 0;
  int frames_per_second = 0;  // 24, 25, 29 (30 drop-frame, 29.97 frames a second) or 30
  int ticks_per_frame = 0;
};

struct MidiFile {
  int format = 0;  // 0 one track, 1 tracks that play together
  TimeDivision division;
  std::vector<MidiTrack> tracks;
};

// Where a file is damaged, and what was expected there.
struct MidiError {
  std::size_t offset = 0;
  std::string message;
};

// Reads `bytes` into `file`; false with `error` set when they are not a Standard MIDI File of
// format 0 or 1 that can be read to its end.
bool read_midi_file(std::span<const std::uint8_t> bytes, MidiFile& file, MidiError& error);

}  // namespace mode13::authoring
