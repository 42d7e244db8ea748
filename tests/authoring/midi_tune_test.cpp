// Tunes from MIDI files: the one voice the speaker plays, chosen by track, channel and voice; its
// times from the tempo map on the cumulative tick count; rests, short notes, octave folding, the
// song area's limit, and what the file's reading tells the author.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "authoring/tune/midi_tune.hpp"
#include "music/tune_tables.hpp"
#include "support/song_records.hpp"
#include "tools/gen-midi-tune/smf_writer.hpp"

namespace mode13::authoring {
namespace {

using testing::Record;

// Ticks per quarter note of the files made here. A quarter note at the tempo a file has without
// tempo events, 120 a minute, lasts 0.5 s: 9.10 timer ticks.
constexpr int kQuarter = 96;
constexpr int kRest = -1;

struct Read {
  bool ok = false;
  std::vector<Record> records;
  Diagnostics diagnostics;
  std::string all() const {
    std::string out;
    for (const auto& d : diagnostics.all()) out += Diagnostics::one_line(d) + "\n";
    for (const auto& d : diagnostics.infos()) out += Diagnostics::one_line(d) + "\n";
    return out;
  }
  bool says(const std::string& text) const { return all().find(text) != std::string::npos; }
};

Read read(const std::string& bytes, const MidiChoice& choice = {}) {
  Read out;
  Song song{};
  out.ok =
      song_from_midi(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     "song.mid", choice, song, out.diagnostics);
  out.records = testing::song_records(song);
  return out;
}

using Note = smf::Note;

// A track of the notes, then its end of track at `end` (or after its last note).
smf::Track notes_track(const std::vector<Note>& notes, int end = 0, const char* name = nullptr) {
  smf::Track t;
  if (name) t.name(0, name);
  return t.notes(notes).end_at(static_cast<std::uint32_t>(end));
}

std::string one_track(const std::vector<Note>& notes, int end = 0) {
  return smf::file(0, kQuarter, {notes_track(notes, end)});
}

TEST(MidiTune, OneNoteAt440HzGivesThe440HzRecord) {
  const Read r = read(one_track({{0, 69, 0, kQuarter}}));
  ASSERT_TRUE(r.ok) << r.all();
  // Key 69, the A above middle C: the engine's octave 3, semitone 9, a quarter note of 9 ticks,
  // legato. The player makes 262 x 16817 / 10000 = 440 Hz of it.
  EXPECT_EQ(r.records, (std::vector<Record>{{3, 9, 0, 9}}));
  EXPECT_EQ(octave_bases[3] * semitone_ratios[9] / 10000, 440);
  EXPECT_TRUE(r.diagnostics.all().empty()) << r.all();
}

TEST(MidiTune, KeysMapToTheEnginesOctavesAndFoldIntoThem) {
  struct Case {
    int key, transpose;
    Record record;
    bool folded;
  };
  const Case cases[] = {
      {60, 0, {3, 0, 0, 9}, false},    // middle C, 262 Hz
      {24, 0, {0, 0, 0, 9}, false},    // C1, 33 Hz: the engine's lowest note
      {127, 4, {8, 11, 0, 9}, false},  // B9 after transposing: the engine's highest
      {57, 12, {3, 9, 0, 9}, false},   // A3 an octave up is A4
      {71, -2, {3, 9, 0, 9}, false},   // B4 down a tone
      {23, 0, {0, 11, 0, 9}, true},    // B0 moves up an octave
      {0, 0, {0, 0, 0, 9}, true},      // C-1 two octaves
      {127, 5, {8, 0, 0, 9}, true},    // above B9: down an octave
      {0, -127, {0, 5, 0, 9}, true},   // far below: up by thirteen octaves
  };
  for (const Case& c : cases) {
    MidiChoice choice;
    choice.transpose = c.transpose;
    const Read r = read(one_track({{0, c.key, 0, kQuarter}}), choice);
    EXPECT_TRUE(r.ok) << c.key << "\n" << r.all();
    EXPECT_EQ(r.records, std::vector<Record>{c.record}) << c.key << " " << c.transpose;
    EXPECT_EQ(r.says("warning: 1 note of the tune lies outside the engine's nine octaves"),
              c.folded)
        << r.all();
  }
}

TEST(MidiTune, ATempoChangeMovesTheLaterNotesExactly) {
  // Four quarter notes; from the third on the tempo doubles (250000 microseconds a quarter).
  // Their ends fall at 0.5, 1.0, 1.25 and 1.5 s: 9.10, 18.21, 22.76 and 27.31 timer ticks.
  const std::vector<Note> notes = {
      {0, 60, 0, 96}, {0, 62, 96, 96}, {0, 64, 192, 96}, {0, 65, 288, 96}};
  const std::vector<Record> expected = {{3, 0, 0, 9}, {3, 2, 0, 9}, {3, 4, 0, 5}, {3, 5, 0, 4}};

  // Format 1: the tempo in a conductor track before the notes' track.
  smf::Track conductor;
  conductor.tempo(0, 500000).time_signature(0, 4, 2).tempo(2 * kQuarter, 250000).end();
  const Read r1 = read(smf::file(1, kQuarter, {conductor, notes_track(notes)}));
  ASSERT_TRUE(r1.ok) << r1.all();
  EXPECT_EQ(r1.records, expected);
  EXPECT_TRUE(r1.says("the highest voice of track 2 (the first track with notes)")) << r1.all();
  EXPECT_TRUE(r1.says("with 1 tempo change")) << r1.all();

  // Format 0: the tempo among the notes, and a tempo event in a later track of a format 1 file.
  smf::Track merged;
  merged.note_on(0, 0, 60).note_off(96, 0, 60).note_on(0, 0, 62).note_off(96, 0, 62);
  merged.tempo(0, 250000).note_on(0, 0, 64).note_off(96, 0, 64).note_on(0, 0, 65);
  merged.note_off(96, 0, 65).end();
  EXPECT_EQ(read(smf::file(0, kQuarter, {merged})).records, expected);
  smf::Track late;
  late.tempo(2 * kQuarter, 250000).end();
  EXPECT_EQ(read(smf::file(1, kQuarter, {notes_track(notes), late})).records, expected);
}

TEST(MidiTune, OverlappingNotesGiveTheChosenVoice) {
  // C5 sounds for four quarters; C4 comes in over its second and third, G4 over its third.
  const std::string file = one_track({{0, 72, 0, 384}, {0, 60, 96, 192}, {0, 67, 192, 96}});
  struct Case {
    MidiVoice voice;
    std::vector<Record> records;
  };
  const Case cases[] = {
      {MidiVoice::highest, {{4, 0, 0, 36}}},
      {MidiVoice::lowest, {{4, 0, 0, 9}, {3, 0, 0, 18}, {4, 0, 0, 9}}},
      // The last struck: C5, C4, G4, and C5 again when the two have ended.
      {MidiVoice::last, {{4, 0, 0, 9}, {3, 0, 0, 9}, {3, 7, 0, 9}, {4, 0, 0, 9}}},
  };
  for (const Case& c : cases) {
    MidiChoice choice;
    choice.voice = c.voice;
    const Read r = read(file, choice);
    ASSERT_TRUE(r.ok) << r.all();
    EXPECT_EQ(r.records, c.records) << static_cast<int>(c.voice);
  }
  // Under the highest voice the two lower notes never sound.
  EXPECT_TRUE(read(file).says("1 of its 3 notes sound, 2 are hidden by others"))
      << read(file).all();
}

TEST(MidiTune, RestsLegatoAndNotesStruckAgain) {
  // A leading rest, two notes that meet, a gap, the same key struck twice without a gap, and a
  // last rest up to the track's end.
  const std::vector<Note> notes = {
      {0, 60, 96, 96}, {0, 62, 192, 96}, {0, 64, 384, 96}, {0, 64, 480, 96}};
  const Read r = read(one_track(notes, 672));
  ASSERT_TRUE(r.ok) << r.all();
  EXPECT_EQ(r.records, (std::vector<Record>{{0, kRest, 0, 9},
                                            {3, 0, 0, 9},
                                            {3, 2, 0, 9},
                                            {0, kRest, 0, 9},
                                            {3, 4, 0, 10},
                                            {3, 4, 0, 9},
                                            {0, kRest, 0, 9}}));
  EXPECT_TRUE(r.says("7 note records (4 notes and 3 rests), lasting 0:03.5")) << r.all();
  // A note still sounding at the track's end ends there.
  smf::Track open;
  open.note_on(0, 0, 69).end(2 * kQuarter);
  EXPECT_EQ(read(smf::file(0, kQuarter, {open})).records, (std::vector<Record>{{3, 9, 0, 18}}));
}

TEST(MidiTune, NotesLongerThan255TicksBecomeJoinedRecords) {
  // 40 quarter notes are 20 s: 364.10 ticks, so 364: a piece of 109 and one of 255.
  const Read r = read(one_track({{0, 69, 0, 40 * kQuarter}}));
  ASSERT_TRUE(r.ok) << r.all();
  EXPECT_EQ(r.records, (std::vector<Record>{{3, 9, 0, 109}, {3, 9, 0, 255}}));
}

TEST(MidiTune, EndsNearAndOnAHalfTickAreRoundedExactly) {
  // 1638.4 s is 29829.5 timer ticks exactly, the first half tick a MIDI time can reach: 4096
  // quarters at 400000 microseconds, or 40960 ticks at 25 frames of 1 tick a second. Its end
  // goes up to 29830.
  smf::Track quarters;
  quarters.tempo(0, 400000).note_on(0, 0, 69).note_off(4096, 0, 69).end();
  smf::Track smpte;
  smpte.note_on(0, 0, 69).note_off(40960, 0, 69).end();
  // Just below a half tick, by 1/107370905600000 of a tick: 32767 ticks a quarter, at the
  // slowest tempo and then for one tick at another. Double arithmetic rounded both up, to 18283
  // and 316578, and the long double of x86-64 the second.
  smf::Track below;
  below.tempo(0, 16777215).note_on(0, 0, 69).tempo(1961220, 3428961).note_off(1, 0, 69).end();
  smf::Track far_below;
  far_below.tempo(0, 16777215).note_on(0, 0, 69).tempo(33960245, 9213586).note_off(1, 0, 69);
  far_below.end();
  struct Case {
    const char* what;
    std::string file;
    int ticks;
  };
  const Case cases[] = {
      {"29829.5 ticks in quarters", smf::file(0, 1, {quarters}), 29830},
      {"29829.5 ticks in SMPTE frames", smf::file(0, 0xE701, {smpte}), 29830},
      {"just below 18282.5 ticks", smf::file(0, 32767, {below}), 18282},
      {"just below 316577.5 ticks", smf::file(0, 32767, {far_below}), 316577},
  };
  for (const Case& c : cases) {
    const Read r = read(c.file);
    ASSERT_TRUE(r.ok) << c.what << "\n" << r.all();
    EXPECT_EQ(testing::total_ticks(r.records), c.ticks) << c.what;
  }
  // The longest note of one delta time at the slowest tempo, 4503599342 s: the records it needs
  // are counted exactly.
  smf::Track longest;
  longest.tempo(0, 16777215).note_on(0, 0, 69).note_off(0x0FFFFFFF, 0, 69).end();
  const Read r = read(smf::file(0, 1, {longest}));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.says("the tune needs 321547844 note records")) << r.all();
}

TEST(MidiTune, ANoteBetweenTwoTicksIsLeftOutWithOneWarning) {
  // The second note lasts 4 of 96 ticks a quarter, 0.02 s: its end at 9.48 timer ticks meets
  // the first's at 9. The third then takes the time up to its own end at 18.
  const Read r = read(one_track({{0, 60, 0, 96}, {0, 72, 96, 4}, {0, 64, 100, 92}}));
  ASSERT_TRUE(r.ok) << r.all();
  EXPECT_EQ(r.records, (std::vector<Record>{{3, 0, 0, 9}, {3, 4, 0, 9}}));
  ASSERT_EQ(r.diagnostics.warning_count(), 1) << r.all();
  EXPECT_TRUE(
      r.says("song.mid: warning: 1 note is shorter than the timer's tick of 1/18.2 s and "
             "left out (the first at bar 1 (0:00.5))"))
      << r.all();
  // A gap too short for a tick is no loss worth a warning: the next note takes its time.
  const Read gap = read(one_track({{0, 60, 0, 95}, {0, 62, 96, 96}}));
  EXPECT_EQ(gap.records, (std::vector<Record>{{3, 0, 0, 9}, {3, 2, 0, 9}}));
  EXPECT_TRUE(gap.diagnostics.all().empty()) << gap.all();
  EXPECT_TRUE(gap.says("2 note records (2 notes), lasting 0:01.0")) << gap.all();
}

TEST(MidiTune, ChannelsAndTracksAreChosen) {
  // Track 1 has notes only on channel 10 (the drums), track 2 "Tune" on channels 1 and 3.
  const smf::Track drums = notes_track({{9, 36, 0, 48}, {9, 38, 96, 48}});
  const smf::Track tune = notes_track({{0, 69, 0, 96}, {2, 60, 96, 96}, {9, 42, 0, 48}}, 0, "Tune");
  const std::string file = smf::file(1, kQuarter, {drums, tune});
  struct Case {
    const char* what;
    MidiChoice choice;
    std::vector<Record> records;
    const char* told;
  };
  MidiChoice channel_3;
  channel_3.channel = 3;
  MidiChoice percussion;
  percussion.channel = 10;
  MidiChoice by_number;
  by_number.track_number = 2;
  MidiChoice by_name;
  by_name.track_name = "Tune";
  const Case cases[] = {
      {"channel 10 is left aside",
       {},
       {{3, 9, 0, 9}, {3, 0, 0, 9}},
       "left aside: 2 notes of track 1, 1 note of track 2 \"Tune\" on other channels"},
      {"one channel",
       channel_3,
       {{0, kRest, 0, 9}, {3, 0, 0, 9}},
       "track 2 \"Tune\" (the first track with notes) on channel 3"},
      {"the drums asked for",
       percussion,
       {{1, 0, 0, 5}, {0, kRest, 0, 4}, {1, 2, 0, 5}},
       "track 1 (the first track with notes) on channel 10"},
      {"by number", by_number, {{3, 9, 0, 9}, {3, 0, 0, 9}}, "voice of track 2 \"Tune\" on"},
      {"by name", by_name, {{3, 9, 0, 9}, {3, 0, 0, 9}}, "voice of track 2 \"Tune\" on"},
  };
  for (const Case& c : cases) {
    const Read r = read(file, c.choice);
    ASSERT_TRUE(r.ok) << c.what << "\n" << r.all();
    EXPECT_EQ(r.records, c.records) << c.what;
    EXPECT_TRUE(r.says(c.told)) << c.what << "\n" << r.all();
  }
}

TEST(MidiTune, ChoicesThatFindNoNotesAreErrorsAtTheirSetting) {
  const smf::Track conductor = [] {
    smf::Track t;
    t.name(0, "Conductor").tempo(0, 400000).end();
    return t;
  }();
  const std::string file =
      smf::file(1, kQuarter, {conductor, notes_track({{0, 69, 0, 96}}, 0, "Tune")});
  const Place at{"show.toml", 4, 9};
  struct Case {
    const char* what;
    MidiChoice choice;
    std::string file;
    const char* error;
  };
  MidiChoice too_far;
  too_far.track_number = 3;
  too_far.track_at = at;
  MidiChoice unnamed;
  unnamed.track_name = "Melody";
  unnamed.track_at = at;
  MidiChoice no_notes;
  no_notes.track_number = 1;
  no_notes.track_at = at;
  smf::Track zero_length;
  zero_length.note_on(0, 0, 60).note_off(0, 0, 60).end(kQuarter);
  smf::Track at_the_end;
  at_the_end.note_on(kQuarter, 0, 60).end();
  const MidiChoice defaults;
  MidiChoice wrong_channel;
  wrong_channel.channel = 2;
  wrong_channel.channel_at = at;
  const Case cases[] = {
      {"no such track", too_far, file, "show.toml:4:9: error: track 3: song.mid has 2 tracks"},
      {"no such name", unnamed, file,
       "show.toml:4:9: error: no track of song.mid is named \"Melody\" (it has track 1 "
       "\"Conductor\", track 2 \"Tune\")"},
      {"a track without notes", no_notes, file,
       "show.toml:4:9: error: track 1 \"Conductor\" has no notes on channels 1-9 and 11-16"},
      {"a channel without notes", wrong_channel, file,
       "show.toml:4:9: error: song.mid holds no notes on channel 2"},
      {"only drums", defaults, one_track({{9, 36, 0, 96}}),
       "song.mid: error: song.mid holds no notes on channels 1-9 and 11-16 (its notes are all on "
       "channel 10, the percussion channel: channel = 10 takes them)"},
      {"a damaged file", defaults, file.substr(0, 30),
       "song.mid: error: at byte 14: the chunk \"MTrk\" claims"},
      {"only notes of no length", defaults, smf::file(0, kQuarter, {zero_length}),
       "track 1 has 1 note on channels 1-9 and 11-16, but none lasts any time"},
      {"a note struck at the track's end", defaults, smf::file(0, kQuarter, {at_the_end}),
       "track 1 has 1 note on channels 1-9 and 11-16, but none lasts any time"},
      {"only notes too short for a tick", defaults,
       one_track({{0, 60, 96, 2}, {0, 62, 192, 2}}, 288),
       "song.mid: error: no note of the tune lasts a timer tick of 1/18.2 s (all 2 notes are left "
       "out; the first at bar 1 (0:00.5))"},
  };
  for (const Case& c : cases) {
    const Read r = read(c.file, c.choice);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.diagnostics.error_count(), 1) << c.what << "\n" << r.all();
    EXPECT_TRUE(r.says(c.error)) << c.what << "\n" << r.all();
  }
}

TEST(MidiTune, TheSongAreaHolds2491Records) {
  // Quarter notes of alternating keys, each its own record.
  const auto alternating = [](int count) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i)
      notes.push_back({0, 60 + i % 2, static_cast<std::uint32_t>(i * kQuarter), kQuarter});
    return one_track(notes);
  };
  const Read fits = read(alternating(2491));
  EXPECT_TRUE(fits.ok) << fits.all();
  EXPECT_EQ(fits.records.size(), 2491u);
  const Read over = read(alternating(2600));
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.records.size(), 2491u);
  // Note 2492 begins on the 2492nd quarter: the fourth of bar 623, 1245.5 s in.
  EXPECT_TRUE(
      over.says("song.mid: error: the tune needs 2600 note records; the song area holds "
                "2491 (it runs out at bar 623 (20:45.5))"))
      << over.all();
}

TEST(MidiTune, SmpteTimeAndTimeSignaturesPlaceTheNotes) {
  // 25 frames of 40 ticks: 1000 ticks a second, whatever the tempo says.
  smf::Track t;
  t.tempo(0, 100000).note_on(0, 0, 69).note_off(500, 0, 69).end();
  EXPECT_EQ(read(smf::file(0, 0xE728, {t})).records, (std::vector<Record>{{3, 9, 0, 9}}));
  // Bars under 3/4 and then 6/8: a note too short for a tick in the third bar of 6/8.
  smf::Track metre;
  metre.time_signature(0, 3, 2).note_on(0, 0, 60).note_off(2 * 3 * kQuarter, 0, 60);
  metre.time_signature(0, 6, 3).note_on(0, 0, 62).note_off(2 * 3 * kQuarter, 0, 62);
  metre.note_on(0, 0, 64).note_off(2, 0, 64).note_on(0, 0, 65).note_off(kQuarter, 0, 65).end();
  EXPECT_TRUE(read(smf::file(0, kQuarter, {metre})).says("the first at bar 5 (0:06.0)"))
      << read(smf::file(0, kQuarter, {metre})).all();
  // Bars of one 256th note last 1.5 ticks: the 97 ticks before a change to 1/4 start 65 bars,
  // the last of them cut short, so a note too short for a tick at tick 97 stands in bar 66.
  smf::Track tiny;
  tiny.time_signature(0, 1, 8).note_on(0, 0, 60).note_off(97, 0, 60).time_signature(0, 1, 2);
  tiny.note_on(0, 0, 62).note_off(2, 0, 62).note_on(0, 0, 64).note_off(93, 0, 64).end();
  const Read bars = read(smf::file(0, kQuarter, {tiny}));
  EXPECT_TRUE(bars.says("the first at bar 66 (0:00.5)")) << bars.all();
}

}  // namespace
}  // namespace mode13::authoring
