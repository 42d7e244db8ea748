#pragma once

// A song area's note records read back for comparison: octave, semitone (-1 for a rest),
// articulation and ticks.

#include <algorithm>
#include <ostream>
#include <vector>

#include "content/song_area.hpp"

namespace mode13::testing {

struct Record {
  int octave, semitone, articulation, ticks;  // semitone -1: a rest
  bool operator==(const Record&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.octave << "," << r.semitone << "," << r.articulation << "," << r.ticks
            << "}";
}

// The records of `song` (those in the area, whatever note_count says); a length that is not a
// whole number of ticks reads as ticks -1.
inline std::vector<Record> song_records(const Song& song) {
  std::vector<Record> out;
  const std::size_t count = std::min<std::size_t>(song_note_count(song), kSongMaxNotes);
  for (std::size_t i = 0; i < count; ++i) {
    const NoteRecord r = read_note_record(song, i);
    const bool note = r.semitone != kRestSemitone && r.semitone <= kHighestStoredSemitone;
    out.push_back({r.octave, note ? r.semitone - 1 : -1, r.articulation,
                   r.length % kLengthUnitsPerTick == 0 ? r.ticks() : -1});
  }
  return out;
}

// The ticks of all the records together.
inline int total_ticks(const std::vector<Record>& records) {
  int total = 0;
  for (const Record& r : records) total += r.ticks;
  return total;
}

}  // namespace mode13::testing
