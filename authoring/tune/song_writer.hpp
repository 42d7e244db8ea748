#pragma once

// The song area's note records as every tune source makes them: notes and rests placed on the
// timer's ticks from their exact times, long ones split, short ones left out.
//
// Each note's end is placed at the tick nearest its exact time from the start of the tune (halves
// up), so that the rounding never adds up and a long tune keeps its tempo; a note lasts from the
// previous note's end to its own. A record lasts at most 255 ticks: a longer note
// becomes several records that join without a gap, the last of them carrying the articulation. A
// note that falls between two ticks lasts no tick and is left out.

#include <cstdint>
#include <string>

#include "authoring/tune/tune_time.hpp"
#include "content/song_area.hpp"
#include "machine/timer_clock.hpp"  // the timer's tick: its clock of 1193180 Hz divided by 65536

namespace mode13::authoring {

// What became of one note or rest.
enum class Placed {
  recorded,          // its records are in the song area
  too_short,         // it ends on the tick the previous one ended on, and is left out
  beyond_song_area,  // some or all of its records do not fit
};

class SongWriter {
 public:
  // Clears all 10000 bytes of `song`; finish() writes its note count.
  explicit SongWriter(Song& song);

  // The tick nearest `time` from the start of the tune, halves up; times beyond 2^62 ticks end
  // there.
  static std::int64_t tick_at(TuneTime time);

  // A note of the engine's octave 0-8 and semitone 0-11, or a rest, from the end of the previous
  // one to `end_tick`. Articulation 0-10 is the silent tenths of the note's last record.
  Placed note(int octave, int semitone, int articulation, std::int64_t end_tick);
  Placed rest(std::int64_t end_tick);

  // Writes the note count of the records that fit.
  void finish();

  std::int64_t records_needed() const { return records_; }
  bool overflowed() const { return records_ > static_cast<std::int64_t>(kSongMaxNotes); }
  int notes_left_out() const { return too_short_; }
  std::int64_t end_tick() const { return end_tick_; }

  // The messages for what went wrong, the same for every source: the notes left out (a warning
  // at the first of them; a source may leave its rests uncounted) and the records beyond the
  // song area (an error where it runs out).
  static std::string too_short_message(int notes_left_out);
  std::string overflow_message() const;

 private:
  Placed add(std::uint8_t octave, std::uint8_t stored_semitone, int articulation,
             std::int64_t end_tick);

  Song& song_;
  std::int64_t end_tick_ = 0;
  std::int64_t records_ = 0;
  int too_short_ = 0;
};

}  // namespace mode13::authoring
