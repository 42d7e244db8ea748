// Tunes in MML: pitch as BASIC's tables give it, note times from tempo and length rounded on the
// cumulative tick count, articulation, long notes split, and errors at their place.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "authoring/tune/mml.hpp"
#include "support/song_records.hpp"

namespace mode13::authoring {
namespace {

using testing::Record;

std::vector<Record> records(std::string_view mml, Diagnostics* diagnostics = nullptr) {
  Diagnostics own;
  Song song{};
  EXPECT_TRUE(song_from_mml(mml, "tune.mml", song, diagnostics ? *diagnostics : own)) << mml;
  return testing::song_records(song);
}

// One note's engine octave and semitone, its length in ticks left aside.
std::pair<int, int> pitch(std::string_view mml) {
  const auto r = records(mml);
  EXPECT_EQ(r.size(), 1u) << mml;
  return r.empty() ? std::pair(-1, -1) : std::pair(r[0].octave, r[0].semitone);
}

TEST(Mml, PitchFollowsBasicsTables) {
  // O2 A is 440 Hz: the engine's octave 3, semitone 9 (262 x 16817 / 10000 = 440 Hz).
  struct Case {
    const char* mml;
    int octave, semitone;
  };
  const Case cases[] = {
      {"O2 A", 3, 9},   {"O2A", 3, 9},    {"o2 a", 3, 9},   {"O4 C", 5, 0},  // default octave 4
      {"C", 5, 0},      {"O0 C", 1, 0},   {"O6 B", 7, 11},  {"O7 B", 8, 11},
      {"O3 C#", 4, 1},  {"O3 C+", 4, 1},  {"O3 D-", 4, 1},  {"O3 E#", 4, 5},
      {"O3 C-", 3, 11}, {"O3 B#", 5, 0},  {"O0 C-", 0, 11},  // below BASIC's octaves
      {"O0 <C", 0, 0},  {"O3 > C", 5, 0}, {"O3 < C", 3, 0}, {"N1", 1, 0},
      {"N34", 3, 9},    {"N84", 7, 11},   {"N96", 8, 11},
  };
  for (const Case& c : cases) EXPECT_EQ(pitch(c.mml), std::pair(c.octave, c.semitone)) << c.mml;
}

TEST(Mml, NoteTimesAreRoundedOnTheCumulativeTickCount) {
  // A quarter at T120 is 0.5 s, 9.103 ticks of 1193180/65536 Hz: the ends fall at 9.1, 18.2,
  // 27.3, 36.4 and 45.5 ticks, so the fifth note takes the extra tick.
  struct Case {
    const char* mml;
    std::vector<int> ticks;
  };
  const Case cases[] = {
      {"T120 L4 C C C C C", {9, 9, 9, 9, 10}},
      {"T120 L8 C C C", {5, 4, 5}},  // 4.55 ticks each
      {"T120 C8 C8 C4", {5, 4, 9}},  // a length after the note
      {"T120 C. C..", {14, 20}},     // 0.75 s, then 1.125 s
      {"T60 C1", {73}},              // 4 s = 72.83 ticks
      {"T255 L64 C", {}},            // 0.27 ticks: the note falls between two ticks
      {"T120 C P4 C", {9, 9, 9}},    // a pause takes its time too
      {"L16 T200 C", {1}},           // 0.075 s = 1.37 ticks
  };
  for (const Case& c : cases) {
    std::vector<int> ticks;
    for (const Record& r : records(c.mml)) ticks.push_back(r.ticks);
    EXPECT_EQ(ticks, c.ticks) << c.mml;
  }
}

TEST(Mml, ALongTuneDoesNotDrift) {
  // 100 quarter notes at T120 last 50 s: 910.32 ticks. Rounding each note alone would give
  // 100 x 9 = 900 ticks, half a second short.
  std::string mml = "T120 L4";
  for (int i = 0; i < 100; ++i) mml += " C";
  int total = 0;
  for (const Record& r : records(mml)) total += r.ticks;
  EXPECT_EQ(total, 910);
  EXPECT_EQ(total, static_cast<int>(std::lround(50.0 * 1193180.0 / 65536.0)));
}

TEST(Mml, AnEndOnAHalfTickRoundsUp) {
  // A whole note at T75 lasts 3.2 s, 58.26 ticks: 512 of them end at 1638.4 s, 29829.5 ticks
  // exactly, and the last one's end goes up to 29830. No MML tune reaches a half tick sooner:
  // the tick rate's prime factor 59659 divides no note's time. Long double arithmetic on x86-64
  // made the first two cases 29829, double the last two 29829 and 89488.
  struct Case {
    const char* start;
    int notes;
    int ticks;
  };
  const Case cases[] = {
      {"T75 L1", 512, 29830},   // 3.2 s a note
      {"T75 L2", 1024, 29830},  // 1.6 s
      {"T75 L1", 1536, 89489},  // 4915.2 s, 89488.5 ticks
  };
  for (const Case& c : cases) {
    const auto r = records(c.start + std::string(static_cast<std::size_t>(c.notes), 'C'));
    EXPECT_EQ(r.size(), static_cast<std::size_t>(c.notes)) << c.start;
    EXPECT_EQ(testing::total_ticks(r), c.ticks) << c.start << " x " << c.notes;
  }
}

TEST(Mml, ArticulationAndRests) {
  const std::vector<Record> expected = {
      {5, 0, 1, 9},    // MN: the default
      {5, 0, 0, 9},    // ML
      {5, 0, 2, 9},    // MS
      {5, 0, 7, 9},    // MA7
      {0, -1, 0, 10},  // P4: a rest
      {5, 0, 7, 9},    // MF and MB change nothing
  };
  EXPECT_EQ(records("T120 C ML C MS C MA7 C P4 MF MB C"), expected);
}

TEST(Mml, NotesLongerThan255TicksBecomeJoinedRecords) {
  // C1.. at T32 is 16.875 s: 307.23 ticks, so 307: a legato piece of 52, then 255 that carries
  // the articulation.
  EXPECT_EQ(records("T32 MS C1.."), (std::vector<Record>{{5, 0, 0, 52}, {5, 0, 2, 255}}));
  EXPECT_EQ(records("T32 P1.."), (std::vector<Record>{{0, -1, 0, 52}, {0, -1, 0, 255}}));
  // 510 ticks exactly: two full records.
  const auto r = records("T32 L1 C C C C C C C C C");
  int total = 0;
  for (const Record& x : r) {
    EXPECT_LE(x.ticks, 255);
    total += x.ticks;
  }
  EXPECT_EQ(total, static_cast<int>(std::lround(9 * 7.5 * 1193180.0 / 65536.0)));
}

TEST(Mml, ShortNotesLeftOutAreCountedInOneWarning) {
  Diagnostics diagnostics;
  const auto r = records("T255 L64 C C C C C C", &diagnostics);
  // Ends at 0.27, 0.54, 0.80, 1.07, 1.34, 1.61 ticks: only the second and the sixth get a tick.
  EXPECT_EQ(r.size(), 2u);
  ASSERT_EQ(diagnostics.warning_count(), 1);
  EXPECT_NE(diagnostics.all()[0].message.find("4 notes are shorter"), std::string::npos);
  EXPECT_EQ(diagnostics.all()[0].place.column, 10);
}

TEST(Mml, MistakesAreErrorsAtTheirPlace) {
  struct Case {
    const char* mml;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      {"C D\n  E Q", 2, 5, "'Q' is not an MML command"},
      {"C R4", 1, 3, "'R' is not an MML command"},
      {"L0 C", 1, 2, "L0 is out of range"},
      {"L65", 1, 2, "L65 is out of range"},
      {"C65", 1, 2, "length 65 is out of range"},
      {"T31", 1, 2, "T31 is out of range"},
      {"T256", 1, 2, "T256 is out of range"},
      {"O8", 1, 2, "O8 is out of range"},
      {"N97", 1, 2, "N97 is out of range"},
      {"MA11", 1, 3, "MA11 is out of range"},
      {"P C", 1, 3, "P needs a number"},
      {"O", 1, 2, "O needs a number"},
      {"MX", 1, 2, "M is followed by N, L, S, F, B or A"},
      {"X A$;", 1, 1, "need a BASIC program"},
      {"L4. C", 1, 3, "a dot follows a note"},
      {"O7 B#", 1, 4, "beyond the engine's nine octaves"},
      {"' a comment C\nC \xFF", 2, 3, "invalid UTF-8"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    Song song{};
    EXPECT_FALSE(song_from_mml(c.mml, "tune.mml", song, diagnostics)) << c.mml;
    ASSERT_GE(diagnostics.error_count(), 1) << c.mml;
    const Diagnostic& d = diagnostics.all()[0];
    EXPECT_EQ(d.place.line, c.line) << c.mml;
    EXPECT_EQ(d.place.column, c.column) << c.mml;
    EXPECT_NE(Diagnostics::one_line(d).find(c.message), std::string::npos)
        << c.mml << ": " << Diagnostics::one_line(d);
  }
}

TEST(Mml, OctaveStepsBeyondBasicAreWarned) {
  Diagnostics diagnostics;
  EXPECT_EQ(records("O6 > C > C", &diagnostics), (std::vector<Record>{{8, 0, 1, 9}, {8, 0, 1, 9}}));
  ASSERT_EQ(diagnostics.warning_count(), 2);
  EXPECT_NE(diagnostics.all()[0].message.find("beyond BASIC's octaves"), std::string::npos);
  EXPECT_NE(diagnostics.all()[1].message.find("the octave stays 7"), std::string::npos);
}

TEST(Mml, TheSongAreaHolds2491Records) {
  std::string mml = "T255 L1";
  for (int i = 0; i < 2491; ++i) mml += 'C';
  EXPECT_EQ(records(mml).size(), 2491u);
  mml += 'C';
  Diagnostics diagnostics;
  Song song{};
  EXPECT_FALSE(song_from_mml(mml, "tune.mml", song, diagnostics));
  ASSERT_EQ(diagnostics.error_count(), 1);
  EXPECT_EQ(diagnostics.all()[0].place.column, 8 + 2491);
}

// A file that is no MML at all gives as many errors as a file's errors are listed, and one line
// saying that more follow; the rest is not read.
TEST(Mml, AFileThatIsNoMmlStopsAfterTheListedErrors) {
  for (const std::string& junk :
       {std::string(1 << 16, '\xFF'), std::string(1 << 16, 'Z'), std::string(1 << 16, '\x01')}) {
    Diagnostics diagnostics;
    Song song{};
    EXPECT_FALSE(song_from_mml(junk, "tune.mml", song, diagnostics));
    ASSERT_EQ(diagnostics.all().size(), static_cast<std::size_t>(kMostListedPerFile) + 1);
    EXPECT_EQ(diagnostics.error_count(), kMostListedPerFile + 1);
    EXPECT_EQ(diagnostics.all().back().message,
              "more errors follow in this file; only the first 50 are listed");
    EXPECT_EQ(diagnostics.all().back().place.column, kMostListedPerFile + 1);
  }
}

}  // namespace
}  // namespace mode13::authoring
