// The MML compiler on any text: it fills the song area or gives its errors, in bounded number, and
// the records it writes are within the tune player's ranges.

#include "authoring/tune/mml.hpp"
#include "content/song_area.hpp"
#include "fuzz/fuzz_support.hpp"
#include "music/tune_tables.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  using fuzz::require;
  authoring::Diagnostics diagnostics;
  Song song{};
  const bool ok = authoring::song_from_mml(fuzz::text_of({data, size}), "t.mml", song, diagnostics);
  require(ok != diagnostics.has_errors(), "a tune compiles exactly when it has no error");
  require(diagnostics.all().size() <= 2 * (authoring::kMostListedPerFile + 1),
          "diagnostics are listed in bounded number");
  const int count = song_note_count(song);
  require(count <= static_cast<int>(kSongMaxNotes), "the song area holds the records");
  for (int i = 0; i < count; ++i) {
    const NoteRecord r = read_note_record(song, static_cast<std::size_t>(i));
    require(r.octave <= kHighestOctave, "a record's octave is the engine's");
    require(r.articulation <= kHighestArticulation, "a record's articulation is 0-10");
    require(r.length > 0 && r.length % kLengthUnitsPerTick == 0 && r.length <= kLongestLength,
            "a record lasts 1-255 whole ticks");
  }
  return 0;
}
