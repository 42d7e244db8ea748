/*
 * Fills the song area from the bytes of a tune file, in the format that tune_format_of picks from
 * the file's name. MIDI and MML input go on to their own converters, which make the note records;
 * a raw song is copied byte for byte and then checked. A raw song of the wrong size fails the
 * read, while a note count or record out of range is only reported to RangeChecks and the read
 * still returns true.
 */
#include "authoring/tune/tune_file.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "authoring/tune/mml.hpp"
#include "content/song_area.hpp"
#include "music/tune_tables.hpp"

namespace mode13::authoring {

namespace {

bool read_raw_song(std::span<const std::uint8_t> bytes, const std::string& shown_name, Song& song,
                   RangeChecks& context) {
  // The copy below writes as many bytes as the file has, so the size must match the song area
  // first.
  if (bytes.size() != kSongSize) {
    context.diagnostics().error({shown_name}, "is " + std::to_string(bytes.size()) +
                                                  " bytes long; a .song holds the song area's " +
                                                  std::to_string(kSongSize) + " bytes");
    return false;
  }
  std::copy(bytes.begin(), bytes.end(), song.begin());
  const int count = song_note_count(song);
  // The count comes from the file and bounds the loop below, so a count past kSongMaxNotes must
  // return before records beyond the area are read.
  if (count > static_cast<int>(kSongMaxNotes)) {
    context.out_of_range({shown_name}, "note_count is " + std::to_string(count) +
                                           "; the song area holds " +
                                           std::to_string(kSongMaxNotes) + " note records");
    return true;
  }
  for (int i = 0; i < count; ++i) {
    const NoteRecord r = read_note_record(song, static_cast<std::size_t>(i));
    const bool in_range = r.octave <= kHighestOctave && r.articulation <= kHighestArticulation &&
                          r.length <= kLongestLength;
    if (!in_range) {
      context.out_of_range({shown_name},
                           "note record " + std::to_string(i) + " is out of range: octave " +
                               std::to_string(r.octave) + ", articulation " +
                               std::to_string(r.articulation) + ", length " +
                               std::to_string(r.length),
                           "octaves are 0-8, articulations 0-10, lengths at most 12287");
      // The first bad record ends the check, so a damaged file gives one report and not thousands.
      break;
    }
  }
  return true;
}

}  // namespace

TuneFormat tune_format_of(const std::string& file_name) {
  std::string extension = std::filesystem::path(file_name).extension().string();
  // Compared before the letters are lowered: "tune.song" is a raw song, but "TUNE.SONG" falls
  // through to MML, while "TUNE.MID" is still MIDI.
  if (extension == ".song") return TuneFormat::song;
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return extension == ".mid" || extension == ".midi" ? TuneFormat::midi : TuneFormat::mml;
}

bool read_tune_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    TuneFormat format, const MidiChoice& midi, Song& song, RangeChecks& context) {
  if (format == TuneFormat::song) return read_raw_song(bytes, shown_name, song, context);
  if (format == TuneFormat::midi)
    return song_from_midi(bytes, shown_name, midi, song, context.diagnostics());
  const std::string text(bytes.begin(), bytes.end());
  context.diagnostics().keep_text(shown_name, text);
  return song_from_mml(text, shown_name, song, context.diagnostics());
}

}  // namespace mode13::authoring
