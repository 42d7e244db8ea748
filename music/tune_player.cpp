#include "music/tune_player.hpp"

#include <algorithm>

#include "content/song_area.hpp"
#include "music/tune_tables.hpp"

namespace mode13 {

namespace {

// A NoteRecord as the player takes it.
struct DecodedNote {
  std::uint8_t octave;
  std::uint8_t semitone;  // the stored value minus one, in 8 bits: 0-11 a note, otherwise a rest
  std::uint8_t articulation;
  std::uint16_t ticks;
};

// Records past the song area do not exist: a note_count above the 2491 records that fit is
// treated as 2491, so the tune plays the whole area and then goes back to record 0. Nothing
// behind the song's 10000 bytes is ever read.
std::uint16_t playable_notes(const TunePlayer& tune) {
  return std::min<std::uint16_t>(tune.note_count, kSongMaxNotes);
}

DecodedNote read_note(const Song& song, std::uint16_t index) {
  const NoteRecord record = read_note_record(song, index);
  return {
      record.octave,
      static_cast<std::uint8_t>(record.semitone - 1),
      record.articulation,
      // A length above 12287 keeps its longer duration, up to 65535 / 48 = 1365 ticks: the
      // 16-bit counters hold it and the sounding part below stays within 16 bits.
      record.ticks(),
  };
}

// frequency = octave base x semitone ratio / 10000, the product in 32 bits. An octave above 8
// plays in octave 8, the highest the table has, so every note lies between 33 and 15803 Hz and
// the timer divisor always fits its 16 bits.
std::uint16_t note_frequency(std::uint8_t octave, std::uint8_t semitone) {
  const std::uint32_t base = octave_bases[std::min<std::size_t>(octave, octave_bases.size() - 1)];
  return static_cast<std::uint16_t>(base * semitone_ratios[semitone] / 10000);
}
static_assert(std::uint32_t{octave_bases.front()} * semitone_ratios.front() / 10000 == 33);
static_assert(std::uint32_t{octave_bases.back()} * semitone_ratios.back() / 10000 == 15803);

// An articulation above 10 is treated as 10: the note sounds for no tenths of its time, which
// still makes the one tick that every note sounds.
std::uint16_t sounding_ticks(std::uint16_t note_ticks, std::uint8_t articulation) {
  const std::uint16_t tenths =
      sounding_tenths[std::min<std::size_t>(articulation, sounding_tenths.size() - 1)];
  return static_cast<std::uint16_t>(std::uint32_t{note_ticks} * tenths / 10);
}

}  // namespace

void prepare_tune(TunePlayer& tune, const Song& song) {
  tune.note_count = song_note_count(song);
}

void on_tick(TunePlayer& tune, const ShowContent& content, MachineServices& pc) {
  if (content.music_on == 0) {
    pc.speaker_off();
    return;
  }
  ++tune.tick_counter;
  if (tune.tick_counter < tune.off_tick) return;
  pc.speaker_off();
  if (tune.tick_counter < tune.next_tick) return;
  next_note(tune, content.song, pc);
}

void next_note(TunePlayer& tune, const Song& song, MachineServices& pc) {
  const std::uint16_t count = playable_notes(tune);
  if (count == 0) {
    // A song with no notes while the music is on has no record to move to. The player stays
    // before the first note with its counters at 0, like a rest of no time, and the speaker
    // stays silent: every tick looks again, finds nothing and returns.
    tune.note_index = 0xFFFF;
    tune.tick_counter = 0;
    tune.off_tick = 0;
    tune.next_tick = 0;
    pc.speaker_off();
    return;
  }
  // One past the current record; past the last record (or from 0xFFFF) comes record 0.
  tune.note_index = static_cast<std::uint16_t>(tune.note_index + 1);
  if (tune.note_index >= count) tune.note_index = 0;

  const DecodedNote note = read_note(song, tune.note_index);
  tune.tick_counter = 0;
  if (note.semitone < semitone_ratios.size()) {
    pc.speaker_set_divisor(note_frequency(note.octave, note.semitone));
    pc.speaker_on();
    tune.off_tick = sounding_ticks(note.ticks, note.articulation);
    tune.next_tick = note.ticks;
  } else {
    // Stored semitone 0 or 13-15: a rest; the speaker's frequency stays as it was.
    tune.off_tick = note.ticks;
    tune.next_tick = note.ticks;
    pc.speaker_off();
  }
}

}  // namespace mode13
