#pragma once

// The song area and its NoteRecords, packed and unpacked in this one place: the tune player reads
// records through it, every tune source writes them through it, and the checks of a raw song read
// them back through it.
//
// The area is 10000 bytes: note_count, 16 bits little-endian at offset 20, then 4-byte
// NoteRecords from offset 36, the first note first. A record:
//   byte 0        octave        0-8
//   byte 1, 7-4   semitone      stored as semitone + 1: 1-12 a note, 0 and 13-15 a rest
//   byte 1, 3-0   articulation  0-10, the silent tenths of the record's time
//   bytes 2-3     length        16 bits little-endian, in 48ths of a timer tick

#include <array>
#include <cstddef>
#include <cstdint>

namespace mode13 {

inline constexpr std::size_t kSongSize = 10000;
inline constexpr std::size_t kSongNoteCountOffset = 20;
inline constexpr std::size_t kSongNotesOffset = 36;
inline constexpr std::size_t kNoteRecordSize = 4;
inline constexpr std::size_t kSongMaxNotes = (kSongSize - kSongNotesOffset) / kNoteRecordSize;
using Song = std::array<std::uint8_t, kSongSize>;

// A record's length counts in these units: length / 48, integer division, is its time in ticks.
inline constexpr std::uint16_t kLengthUnitsPerTick = 48;
// The most ticks a record may last, and so the longest length in the format (12287).
inline constexpr std::uint16_t kMostRecordTicks = 255;
inline constexpr std::uint16_t kLongestLength = (kMostRecordTicks + 1) * kLengthUnitsPerTick - 1;

// A stored semitone of 0 makes a record a rest (and so do 13-15); 1-12 play semitone 0-11.
inline constexpr std::uint8_t kRestSemitone = 0;
inline constexpr std::uint8_t kHighestStoredSemitone = 12;

// One record's fields as the area stores them. The two 4-bit fields keep their low 4 bits.
struct NoteRecord {
  std::uint8_t octave = 0;
  std::uint8_t semitone = kRestSemitone;  // as stored: the semitone + 1
  std::uint8_t articulation = 0;
  std::uint16_t length = 0;  // in 48ths of a tick

  // The record's time in whole ticks, length / 48: 0-255 within the format, 1365 at the most.
  constexpr std::uint16_t ticks() const { return length / kLengthUnitsPerTick; }
  bool operator==(const NoteRecord&) const = default;
};

// The header's note count.
constexpr std::uint16_t song_note_count(const Song& song) {
  return static_cast<std::uint16_t>(song[kSongNoteCountOffset] | song[kSongNoteCountOffset + 1]
                                                                     << 8);
}

constexpr void set_song_note_count(Song& song, std::uint16_t count) {
  song[kSongNoteCountOffset] = static_cast<std::uint8_t>(count);
  song[kSongNoteCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
}

// Record `index`, which is below kSongMaxNotes: every record lies within the area.
constexpr NoteRecord read_note_record(const Song& song, std::size_t index) {
  const std::size_t at = kSongNotesOffset + index * kNoteRecordSize;
  return {
      song[at],
      static_cast<std::uint8_t>(song[at + 1] >> 4),
      static_cast<std::uint8_t>(song[at + 1] & 0x0F),
      static_cast<std::uint16_t>(song[at + 2] | song[at + 3] << 8),
  };
}

constexpr void write_note_record(Song& song, std::size_t index, const NoteRecord& note) {
  const std::size_t at = kSongNotesOffset + index * kNoteRecordSize;
  song[at] = note.octave;
  song[at + 1] =
      static_cast<std::uint8_t>((note.semitone & 0x0F) << 4 | (note.articulation & 0x0F));
  song[at + 2] = static_cast<std::uint8_t>(note.length);
  song[at + 3] = static_cast<std::uint8_t>(note.length >> 8);
}

static_assert(kSongMaxNotes == 2491);
static_assert(kLongestLength == 12287);
static_assert([] {
  Song song{};
  const NoteRecord note = {8, 12, 10, kLongestLength};
  write_note_record(song, kSongMaxNotes - 1, note);
  return read_note_record(song, kSongMaxNotes - 1) == note && song[kSongSize - 3] == 0xCA;
}());

}  // namespace mode13
