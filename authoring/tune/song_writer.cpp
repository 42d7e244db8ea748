#include "authoring/tune/song_writer.hpp"

#include <algorithm>

namespace mode13::authoring {

namespace {

// Far beyond any tune, and far from the end of the 64-bit range: times past it all end here.
constexpr std::int64_t kLastTick = std::int64_t{1} << 62;

}  // namespace

SongWriter::SongWriter(Song& song) : song_(song) {
  song_.fill(0);
}

// time x 1193180 / 65536 ticks: with time = (whole x span + rest) / span, where span is 65536
// times the time's denominator, that is whole x 1193180 and rest x 1193180 / span, and only the
// second needs rounding. Every product fits in 128 bits.
std::int64_t SongWriter::tick_at(TuneTime time) {
  const Wide span = Wide{time.denominator} * kTimerClocksPerTick;
  const Wide whole = time.numerator / span;
  const Wide rest = time.numerator % span;
  constexpr auto kLast = static_cast<std::uint64_t>(kLastTick);
  if (whole > kLast / kTimerInputHz) return kLastTick;
  const Wide tick = whole * kTimerInputHz + (2 * rest * kTimerInputHz + span) / (2 * span);
  return static_cast<std::int64_t>(std::min(tick, Wide{kLast}));
}

Placed SongWriter::note(int octave, int semitone, int articulation, std::int64_t end_tick) {
  return add(static_cast<std::uint8_t>(octave), static_cast<std::uint8_t>(semitone + 1),
             articulation, end_tick);
}

Placed SongWriter::rest(std::int64_t end_tick) {
  return add(0, kRestSemitone, 0, end_tick);
}

// One note or rest as records of at most 255 ticks; all but the last are legato, so the pieces
// sound as one note.
Placed SongWriter::add(std::uint8_t octave, std::uint8_t stored_semitone, int articulation,
                       std::int64_t end_tick) {
  if (end_tick <= end_tick_) {
    ++too_short_;
    return Placed::too_short;
  }
  std::int64_t ticks = end_tick - end_tick_;
  end_tick_ = end_tick;
  const std::int64_t pieces = (ticks + kMostRecordTicks - 1) / kMostRecordTicks;
  const auto capacity = static_cast<std::int64_t>(kSongMaxNotes);
  // The first piece takes the odd remainder, so that the last, which carries the articulation,
  // is a full 255 ticks.
  std::int64_t part = ticks - (pieces - 1) * kMostRecordTicks;
  for (; ticks > 0 && records_ < capacity; part = kMostRecordTicks) {
    ticks -= part;
    const int last_articulation = stored_semitone == kRestSemitone || ticks > 0 ? 0 : articulation;
    write_note_record(song_, static_cast<std::size_t>(records_++),
                      {octave, stored_semitone, static_cast<std::uint8_t>(last_articulation),
                       static_cast<std::uint16_t>(part * kLengthUnitsPerTick)});
  }
  if (ticks == 0) return Placed::recorded;
  // The pieces that do not fit are only counted.
  records_ += (ticks + kMostRecordTicks - 1) / kMostRecordTicks;
  return Placed::beyond_song_area;
}

void SongWriter::finish() {
  const auto count = static_cast<std::uint16_t>(
      std::min<std::int64_t>(records_, static_cast<std::int64_t>(kSongMaxNotes)));
  set_song_note_count(song_, count);
}

std::string SongWriter::too_short_message(int notes_left_out) {
  return std::to_string(notes_left_out) + (notes_left_out == 1 ? " note is" : " notes are") +
         " shorter than the timer's tick of 1/18.2 s and left out";
}

std::string SongWriter::overflow_message() const {
  return "the tune needs " + std::to_string(records_) + " note records; the song area holds " +
         std::to_string(kSongMaxNotes);
}

}  // namespace mode13::authoring
