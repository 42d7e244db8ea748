#pragma once

// A song area's note records read back for comparison: octave, semitone (-1 for a rest),
// articulation and ticks.

#include <ostream>
#include <vector>

#include "content/show_content.hpp"

namespace mode13::testing {

struct Record {
  int octave, semitone, articulation, ticks;  // semitone -1: a rest
  bool operator==(const Record&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.octave << "," << r.semitone << "," << r.articulation << "," << r.ticks
            << "}";
}

// The records of `song`; a length that is not a whole number of ticks reads as ticks -1.
inline std::vector<Record> song_records(const Song& song) {
  std::vector<Record> out;
  for (int i = 0; i < song_note_count(song); ++i) {
    const std::uint8_t* r = song.data() + kSongNotesOffset + kNoteRecordSize * i;
    const int length = r[2] | r[3] << 8;
    const int stored = r[1] >> 4;
    out.push_back({r[0], stored >= 1 && stored <= 12 ? stored - 1 : -1, r[1] & 0x0F,
                   length % 48 == 0 ? length / 48 : -1});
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
