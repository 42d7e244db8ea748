// The song area's codec against the bytes the format gives: note_count little-endian at offset 20,
// each NoteRecord at 36 + 4 x index with the stored semitone in the high nibble of byte 1, the
// articulation in the low one and the length little-endian in bytes 2-3.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "content/song_area.hpp"

namespace mode13 {
namespace {

TEST(SongArea, RecordsPackToTheFormatsBytesAndBack) {
  struct Case {
    const char* name;
    std::size_t index;
    NoteRecord note;
    std::array<std::uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {"A4 of one tick, articulation 1", 0, {3, 10, 1, 48}, {3, 0xA1, 48, 0}},
      {"the longest length, 255 ticks and 47 units",
       1,
       {8, 12, 10, kLongestLength},
       {8, 0xCA, 0xFF, 0x2F}},
      {"a rest in the area's last record", kSongMaxNotes - 1, {0, 0, 0, 2 * 48}, {0, 0, 96, 0}},
      {"a length of 65535", 7, {255, 15, 15, 0xFFFF}, {255, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    Song song{};
    write_note_record(song, c.index, c.note);
    const std::size_t at = kSongNotesOffset + 4 * c.index;
    EXPECT_EQ((std::array<std::uint8_t, 4>{song[at], song[at + 1], song[at + 2], song[at + 3]}),
              c.bytes)
        << c.name;
    EXPECT_EQ(read_note_record(song, c.index), c.note) << c.name;
    // Nothing else of the area is written.
    int others = 0;
    for (std::size_t i = 0; i < kSongSize; ++i)
      if ((i < at || i >= at + 4) && song[i] != 0) ++others;
    EXPECT_EQ(others, 0) << c.name;
  }
}

TEST(SongArea, TheNibblesKeepTheirLowFourBitsAndTheTicksAreLengthOver48) {
  Song song{};
  write_note_record(song, 0, {1, 0x1C, 0x2B, 95});
  EXPECT_EQ(song[kSongNotesOffset + 1], 0xCB);
  const NoteRecord back = read_note_record(song, 0);
  EXPECT_EQ(back.semitone, 12);
  EXPECT_EQ(back.articulation, 11);
  EXPECT_EQ(back.ticks(), 1);
  EXPECT_EQ((NoteRecord{0, 0, 0, 47}).ticks(), 0);
  EXPECT_EQ((NoteRecord{0, 0, 0, kLongestLength}).ticks(), kMostRecordTicks);
  EXPECT_EQ((NoteRecord{0, 0, 0, 0xFFFF}).ticks(), 1365);
}

TEST(SongArea, TheNoteCountIsTheHeadersWordAtOffset20) {
  Song song{};
  set_song_note_count(song, 0x09BB);
  EXPECT_EQ(song[20], 0xBB);
  EXPECT_EQ(song[21], 0x09);
  EXPECT_EQ(song_note_count(song), 2491);
  song[21] = 0xFF;
  EXPECT_EQ(song_note_count(song), 0xFFBB);
}

}  // namespace
}  // namespace mode13
