#pragma once

// Songs for tests and measurements, written through the song area's codec.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "content/song_area.hpp"
#include "show/show.hpp"

namespace mode13::testing {

// A song of these notes, note_count their number.
inline Song song_of(std::initializer_list<NoteRecord> notes) {
  Song song{};
  std::size_t i = 0;
  for (const NoteRecord& n : notes) write_note_record(song, i++, n);
  set_song_note_count(song, static_cast<std::uint16_t>(notes.size()));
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
