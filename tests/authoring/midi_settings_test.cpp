// A show folder's MIDI tune: [tune]'s track, channel, voice and transpose reach the notes taken,
// and their mistakes are errors at their place in show.toml.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/folder/show_folder.hpp"
#include "support/process.hpp"
#include "support/song_records.hpp"
#include "tools/gen-midi-tune/smf_writer.hpp"

namespace mode13::authoring {
namespace {

using testing::Record;
using testing::TempDir;

// Track 1 "Chords": C4 and E4 together on channel 1, then A3 on channel 3. Track 2 "Drums".
std::string two_tracks() {
  // The writer counts channels from 0 and the settings from 1, so the 2 here is what channel = 3
  // selects and the 9 is channel = 10. The first argument is the ticks since the event before:
  // E4's note off at 0 ends it together with C4 at tick 96, and A3 then runs to tick 192.
  smf::Track chords;
  chords.name(0, "Chords").note_on(0, 0, 60).note_on(0, 0, 64).note_off(96, 0, 60);
  chords.note_off(0, 0, 64).note_on(0, 2, 57).note_off(96, 2, 57).end();
  smf::Track drums;
  drums.name(0, "Drums").note_on(0, 9, 36).note_off(96, 9, 36).end();
  // No tempo event is written, so the default of 120 quarters a minute holds and each 96-tick note
  // comes out as 9 timer ticks.
  return smf::file(1, 96, {chords, drums});
}

struct Loaded {
  bool ok = false;
  std::vector<Record> records;
  Diagnostics diagnostics;
  // Picks the earliest diagnostic by place in the file, not by order of reporting; with none there
  // is no element 0 to read, hence the empty string.
  std::string first() const {
    return diagnostics.all().empty() ? "" : Diagnostics::one_line(diagnostics.in_file_order()[0]);
  }
};

Loaded load(const std::string& tune_settings, const std::string& file = "t.mid") {
  TempDir dir;
  testing::write_file(dir / "show.toml", "[tune]\n" + tune_settings);
  // The file is written even when the settings name none.
  testing::write_file(dir / file, file.ends_with(".mml") ? "T120 C" : two_tracks());
  Loaded out;
  auto content = std::make_unique<ShowContent>();
  out.ok = load_show_folder(dir.path(), *content, out.diagnostics);
  out.records = testing::song_records(content->song);
  return out;
}

TEST(MidiSettings, TrackChannelVoiceAndTransposeChooseTheNotes) {
  struct Case {
    std::string settings;
    std::vector<Record> records;
  };
  // By default E4 wins over C4, then A3 follows. Channel 3 alone is silent for the first quarter,
  // a rest of semitone -1, and A3 (57) transposed by -2 is 55: octave 2, semitone 7.
  const Case cases[] = {
      {"file = \"t.mid\"\n", {{3, 4, 0, 9}, {2, 9, 0, 9}}},
      {"file = \"t.MID\"\n", {{3, 4, 0, 9}, {2, 9, 0, 9}}},
      {"file = \"t.midi\"\nvoice = \"lowest\"\n", {{3, 0, 0, 9}, {2, 9, 0, 9}}},
      {"file = \"t.mid\"\nchannel = 3\ntranspose = -2\n", {{0, -1, 0, 9}, {2, 7, 0, 9}}},
      {"file = \"t.mid\"\ntrack = \"Drums\"\nchannel = 10\n", {{1, 0, 0, 9}}},
      {"file = \"t.mid\"\ntrack = 2\nchannel = 10\nvoice = \"last\"\n", {{1, 0, 0, 9}}},
  };
  for (const Case& c : cases) {
    // The opening file = " is 8 characters long, so each case's settings must begin with it.
    const std::string file = c.settings.substr(8, c.settings.find('"', 8) - 8);
    const Loaded l = load(c.settings, file);
    EXPECT_TRUE(l.ok) << c.settings << l.first();
    EXPECT_EQ(l.records, c.records) << c.settings;
  }
}

TEST(MidiSettings, MistakesAreErrorsAtTheirPlace) {
  struct Case {
    std::string settings;
    std::string file;
    const char* error;
  };
  // Columns point at the value: 9 after "voice = ", 11 after "channel = ", 13 after "transpose =
  // ".
  const Case cases[] = {
      {"file = \"t.mid\"\nvoice = \"top\"\n", "t.mid",
       "show.toml:3:9: error: tune.voice \"top\" is not one of its names (the names are "
       "\"highest\", \"lowest\" and \"last\")"},
      {"file = \"t.mid\"\nvoice = 1\n", "t.mid", "show.toml:3:9: error: tune.voice is a string"},
      {"file = \"t.mid\"\nchannel = 17\n", "t.mid",
       "show.toml:3:11: error: tune.channel is 17; it holds 1 to 16"},
      {"file = \"t.mid\"\ntrack = 0\n", "t.mid",
       "show.toml:3:9: error: tune.track is 0; it holds 1 to 65535"},
      {"file = \"t.mid\"\ntrack = 1.5\n", "t.mid",
       "show.toml:3:9: error: tune.track is a track's number (1 the first) or its name"},
      {"file = \"t.mid\"\ntrack = \"\"\n", "t.mid", "show.toml:3:9: error: tune.track names no"},
      {"file = \"t.mid\"\ntranspose = 128\n", "t.mid", "show.toml:3:13: error: tune.transpose"},
      {"file = \"t.mid\"\ntrack = 5\n", "t.mid", "show.toml:3:9: error: track 5: "},
      {"file = \"t.mid\"\ntrack = \"Lead\"\n", "t.mid", "show.toml:3:9: error: no track of "},
      {"file = \"t.mml\"\ntranspose = 12\n", "t.mml",
       "show.toml:3:13: error: track, channel, voice and transpose choose the notes of a MIDI "
       "file; t.mml is not one"},
      {"voice = \"lowest\"\n", "t.mid",
       "show.toml:2:9: error: track, channel, voice and transpose choose the notes of a MIDI "
       "file, but [tune] names no file"},
  };
  for (const Case& c : cases) {
    const Loaded l = load(c.settings, c.file);
    EXPECT_FALSE(l.ok) << c.settings;
    // One mistake must not bring follow-on errors.
    EXPECT_EQ(l.diagnostics.error_count(), 1) << c.settings << l.first();
    EXPECT_NE(l.first().find(c.error), std::string::npos) << c.settings << l.first();
  }
}

}  // namespace
}  // namespace mode13::authoring
