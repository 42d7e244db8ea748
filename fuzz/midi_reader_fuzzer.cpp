// Fuzzes the Standard MIDI File reader and the reduction of its notes to the song area: any bytes
// must give an error or a song whose every record lies in the tune player's ranges, and never a
// crash, an endless loop or a read outside the input.
//
// The input is the file itself. Its last two bytes also choose the second of two readings (the
// first takes the defaults); bytes after a file's last track are not read, so the fuzzer can vary
// them freely. The last byte: bits 0-1 the voice, bit 2 whether a channel is named and bits 3-6
// which, bit 7 a transposition of +/-40 semitones. The byte before it: when odd, a track by
// number 0-7 from its bits 1-3.
//
// Built by hand for now, from the repository's top folder:
//   clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
//     fuzz/midi_reader_fuzzer.cpp authoring/{midi_file,midi_timing,midi_tune,midi_voice}.cpp \
//     authoring/{song_writer,diagnostics,setting_names}.cpp content/utf8.cpp -o midi-fuzzer
//   ./midi-fuzzer -max_len=8192 CORPUS_DIR fuzz/corpus/midi

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/tune/midi_file.hpp"
#include "authoring/tune/midi_tune.hpp"
#include "content/song_area.hpp"
#include "music/tune_tables.hpp"

namespace {

using namespace mode13;
using namespace mode13::authoring;

void check_file(const MidiFile& file) {
  for (const MidiTrack& track : file.tracks) {
    std::uint64_t tick = 0;
    for (const MidiEvent& e : track.events) {
      if (e.tick < tick || e.channel > 15 || e.key > 127 || e.tick > track.end_tick)
        __builtin_trap();
      tick = e.tick;
    }
  }
}

void check_song(const Song& song) {
  const int count = song_note_count(song);
  if (count < 1 || count > static_cast<int>(kSongMaxNotes)) __builtin_trap();
  for (int i = 0; i < count; ++i) {
    const NoteRecord r = read_note_record(song, static_cast<std::size_t>(i));
    if (r.octave > kHighestOctave || r.articulation > kHighestArticulation ||
        r.semitone > kHighestStoredSemitone || r.length == 0 || r.length > kLongestLength ||
        r.length % kLengthUnitsPerTick != 0)
      __builtin_trap();
  }
}

void reduce(std::span<const std::uint8_t> bytes, const MidiChoice& choice) {
  Song song{};
  Diagnostics diagnostics;
  if (song_from_midi(bytes, "fuzz.mid", choice, song, diagnostics)) check_song(song);
  for (const Diagnostic& d : diagnostics.all())
    if (d.message.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  MidiFile file;
  MidiError error;
  if (read_midi_file(bytes, file, error))
    check_file(file);
  else if (error.message.empty() || error.offset > size)
    __builtin_trap();

  reduce(bytes, {});
  if (size == 0) return 0;
  const std::uint8_t last = data[size - 1];
  MidiChoice choice;
  choice.voice = static_cast<MidiVoice>((last & 3) % 3);
  if (last & 4) choice.channel = (last >> 3 & 15) + 1;
  if (last & 0x80) choice.transpose = last & 1 ? 40 : -40;
  if (size >= 2 && (data[size - 2] & 1)) choice.track_number = data[size - 2] >> 1 & 7;
  reduce(bytes, choice);
  return 0;
}
