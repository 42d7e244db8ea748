#pragma once

// Songs for tests and measurements, written as the content stores them: note_count at song
// offset 20, then 4-byte NoteRecords from offset 36 (octave; semitone + 1 in the high nibble and
// articulation in the low nibble; 16-bit length, 48 per tick).

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "show/show.hpp"

namespace mode13::testing {

struct NoteFields {
  std::uint8_t octave = 0;
  std::uint8_t stored_semitone = 0;  // 1-12 a note, 0 and 13-15 a rest
  std::uint8_t articulation = 0;
  std::uint16_t length = 0;  // ticks x 48
};

inline void put_note_count(Song& song, std::uint16_t count) {
  song[kSongNoteCountOffset] = static_cast<std::uint8_t>(count);
  song[kSongNoteCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
}

inline void put_note(Song& song, std::size_t index, const NoteFields& note) {
  std::uint8_t* at = &song[kSongNotesOffset + index * kNoteRecordSize];
  at[0] = note.octave;
  at[1] = static_cast<std::uint8_t>(note.stored_semitone << 4 | (note.articulation & 0x0F));
  at[2] = static_cast<std::uint8_t>(note.length);
  at[3] = static_cast<std::uint8_t>(note.length >> 8);
}

// A song of these notes, note_count their number.
inline Song song_of(std::initializer_list<NoteFields> notes) {
  Song song{};
  std::size_t i = 0;
  for (const NoteFields& n : notes) put_note(song, i++, n);
  put_note_count(song, static_cast<std::uint16_t>(notes.size()));
  return song;
}

// The built-in show with another song and music switch.
inline std::unique_ptr<Show> builtin_show_with(const Song& song, std::uint8_t music_on) {
  auto show = std::make_unique<Show>();
  read_image(builtin_image(), show->content);
  show->content.song = song;
  show->content.music_on = music_on;
  return show;
}

}  // namespace mode13::testing
