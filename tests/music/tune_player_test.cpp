// The tune as the speaker plays it: which speaker calls each timer tick makes, read from the
// software PC's trace. Tokens per tick: "-" speaker_off, a number the divisor programmed, "+"
// speaker_on, "." nothing (support/speaker_ticks.hpp).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "music/tune_player.hpp"
#include "show/show_entry.hpp"
#include "support/song_builder.hpp"
#include "support/speaker_ticks.hpp"

namespace mode13 {
namespace {

using testing::compress_ticks;
using testing::expand_ticks;
using testing::song_of;
using testing::speaker_ticks;
using testing::TraceLog;

// The whole show with this song and music switch, for its first `ticks` ticks with the handler in:
// the PC is stepped tick by tick and stopped right after the last of them.
std::string show_ticks(const Song& song, std::uint8_t music_on, int ticks, std::string& stray) {
  auto show = testing::builtin_show_with(song, music_on);
  TraceLog log;
  pc::SoftwarePc pc;
  pc.keep_trace(true);
  show->video = &pc;
  show->services = &pc;
  pc.start([&] { run_show(*show); });
  std::size_t seen = 0;
  bool installed = false;
  int counted = 0;
  while (counted < ticks && pc.program() == pc::ProgramState::running) {
    pc.step(pc::tick_ns(pc.tick_count() + 1));
    log.take(pc);
    for (; seen < log.events.size(); ++seen) {
      installed = installed || log.events[seen].kind == pc::TraceKind::handler_installed;
      counted += installed && log.events[seen].kind == pc::TraceKind::tick;
    }
  }
  pc.stop();
  log.take(pc);
  return speaker_ticks(log.events, &stray);
}

// Only the tune: prepare_tune, then on_tick as the tick handler for `ticks` ticks.
std::string tune_ticks(Show& show, int ticks) {
  TraceLog log;
  pc::SoftwarePc pc;
  pc.keep_trace(true);
  show.video = &pc;
  show.services = &pc;
  pc.run([&] {
    prepare_tune(show.tune, show.content.song);
    pc.install_tick_handler({[](void* s) {
                               Show& t = *static_cast<Show*>(s);
                               on_tick(t.tune, t.content, *t.services);
                             },
                             &show});
    for (int i = 0; i < ticks; ++i) pc.wait_tick_change(pc.read_ticks());
    pc.restore_tick_handler({});
  });
  log.take(pc);
  show.video = nullptr;
  show.services = nullptr;
  return speaker_ticks(log.events);
}

// Notes {octave, stored semitone, articulation, length}; 48 length units make a tick.
constexpr NoteRecord note_a4(std::uint8_t articulation, std::uint16_t length) {
  return {3, 10, articulation, length};  // 440 Hz, divisor 2711
}
constexpr NoteRecord kC4 = {3, 1, 0, 48};   // 262 Hz, divisor 4554
constexpr NoteRecord kC1 = {0, 1, 0, 48};   // 33 Hz, divisor 36156
constexpr NoteRecord kB9 = {8, 12, 0, 48};  // 15803 Hz, divisor 75
constexpr NoteRecord rest(std::uint8_t stored_semitone, std::uint16_t length) {
  return {3, stored_semitone, 0, length};
}

TEST(TunePlayer, NotesRestsAndArticulationTickByTick) {
  struct Case {
    const char* name;
    Song song;
    std::uint8_t music_on;
    const char* ticks;  // "x*n" repeats x n times
  };
  const Case cases[] = {
      {"a song of one note repeats it every max(next_tick, 1) ticks", song_of({note_a4(0, 4 * 48)}),
       1, "-2711+ .*3 -2711+ .*3 -2711+"},
      {"the 440 Hz note is divisor 2711; the lowest and highest notes; after the last note comes "
       "note 0",
       song_of({note_a4(0, 48), kC4, kC1, kB9}), 1, "-2711+ -4554+ -36156+ -75+ -2711+ -4554+"},
      {"stored semitones 0, 13, 14 and 15 are rests of their duration and keep the divisor",
       song_of({note_a4(0, 2 * 48), rest(0, 2 * 48), kC4, rest(13, 48), kC4, rest(14, 48), kC4,
                rest(15, 2 * 48)}),
       1, "-2711+ . -- . -4554+ -- -4554+ -- -4554+ -- . -2711+"},
      {"articulation 10 sounds for exactly one tick", song_of({note_a4(10, 3 * 48)}), 1,
       "-2711+ -*2 -2711+ -*2 -2711+"},
      {"a note of 7 ticks with articulation 3 sounds 4 ticks and is silent for 3",
       song_of({note_a4(3, 7 * 48), kC4}), 1, "-2711+ .*3 -*3 -4554+ -2711+"},
      {"articulation 1 sounds 9 tenths: 10 ticks sound 9", song_of({note_a4(1, 10 * 48), kC4}), 1,
       "-2711+ .*8 - -4554+"},
      {"lengths 0 and 47 last one tick, whatever the articulation",
       song_of({note_a4(0, 0), {3, 1, 5, 47}, note_a4(10, 47)}), 1,
       "-2711+ -4554+ -2711+ -2711+ -4554+"},
      {"length 48 x 255 + 47 = 12287 lasts 255 ticks", song_of({note_a4(0, 12287), kC4}), 1,
       "-2711+ .*254 -4554+ -2711+"},
      {"music_on 0 with the shipped song: every tick switches the speaker off", Song{}, 0, "-*20"},
      {"music_on 0 holds a song still", song_of({note_a4(0, 48)}), 0, "-*5"},
      {"any music_on other than 0 plays", song_of({note_a4(0, 2 * 48)}), 0x80, "-2711+ . -2711+"},
  };
  for (const Case& c : cases) {
    const std::string expected = expand_ticks(c.ticks);
    const int ticks = static_cast<int>(std::count(expected.begin(), expected.end(), ' ') + 1);
    std::string stray;
    EXPECT_EQ(compress_ticks(show_ticks(c.song, c.music_on, ticks, stray)),
              compress_ticks(expected))
        << c.name;
    EXPECT_EQ(stray, "") << c.name;
  }
}

// Songs outside the content's ranges: what the player does with them (tune_player.cpp).
TEST(TunePlayer, RecordsOutsideTheSongFormatStaySafe) {
  Song full_area{};  // all 2491 records: note 0 an A4, the others one-tick rests
  write_note_record(full_area, 0, note_a4(0, 48));
  for (std::size_t i = 1; i < kSongMaxNotes; ++i) write_note_record(full_area, i, rest(0, 48));
  struct Case {
    const char* name;
    Song song;
    std::uint16_t note_count;
    const char* ticks;
  };
  const Case cases[] = {
      {"no notes while the music is on: the speaker stays off, every tick looks again", Song{}, 0,
       "--*6"},
      {"an octave above 8 plays in octave 8", song_of({{9, 12, 0, 48}, {255, 1, 0, 48}}), 2,
       "-75+ -142+ -75+"},
      {"an articulation above 10 sounds one tick, as 10 does", song_of({note_a4(15, 3 * 48)}), 1,
       "-2711+ -*2 -2711+"},
      {"a length above 12287 keeps its longer time: 65535 is 1365 ticks",
       song_of({note_a4(0, 65535), kC4}), 2, "-2711+ .*1364 -4554+"},
      {"a sounding part above 255 ticks: 12288 x 9/10 is 230 of 256", song_of({note_a4(1, 12288)}),
       1, "-2711+ .*229 -*26 -2711+"},
      {"a note_count above 2491 plays the whole song area, then note 0 again", full_area, 2492,
       "-2711+ --*2490 -2711+"},
      {"note_count 65535 reads nothing past the song area", full_area, 65535,
       "-2711+ --*2490 -2711+"},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<Show>();  // zeroed, as the player's static instance
    Show& show = *owned;
    show.content.song = c.song;
    set_song_note_count(show.content.song, c.note_count);
    show.content.music_on = 1;
    const std::string expected = expand_ticks(c.ticks);
    const int ticks = static_cast<int>(std::count(expected.begin(), expected.end(), ' ') + 1);
    EXPECT_EQ(compress_ticks(tune_ticks(show, ticks)), compress_ticks(expected)) << c.name;
    // The position is always a record of the song area, or before the first one.
    const std::size_t records = std::min<std::size_t>(c.note_count, kSongMaxNotes);
    if (records == 0)
      EXPECT_EQ(show.tune.note_index, 0xFFFF) << c.name;
    else
      EXPECT_LT(show.tune.note_index, records) << c.name;
  }
}

TEST(TunePlayer, TheSpeakerIsSilentAfterExitEvenWhenANoteWasSounding) {
  // A note of 255 ticks (14 s); the key comes 1 s in, while it sounds.
  auto show = testing::builtin_show_with(song_of({note_a4(0, 12287)}), 1);
  TraceLog log;
  pc::SoftwarePc pc;
  pc.keep_trace(true);
  pc.schedule_key(pc::kNanosPerSecond, pc::kSpaceKey);
  show->video = &pc;
  show->services = &pc;
  const pc::RunOutcome outcome = pc.run([&] { run_show(*show); }, 10 * pc::kNanosPerSecond);
  log.take(pc);
  ASSERT_EQ(outcome.end, pc::RunOutcome::End::exited);
  const pc::Nanos exit_t = pc.now();

  // Sounding when the key was read; after the handler's removal one speaker_off and nothing else.
  char last_before_key = 0;
  std::string after_removal;
  bool key_read = false, removed = false;
  for (const pc::TraceEvent& e : log.events) {
    const bool speaker = e.kind == pc::TraceKind::speaker_on ||
                         e.kind == pc::TraceKind::speaker_off ||
                         e.kind == pc::TraceKind::speaker_divisor;
    key_read = key_read || e.kind == pc::TraceKind::key_read;
    removed = removed || e.kind == pc::TraceKind::handler_restored;
    const char sign = e.kind == pc::TraceKind::speaker_off ? '-' : '+';
    if (speaker && !key_read) last_before_key = sign;
    if (speaker && removed) after_removal.push_back(sign);
  }
  EXPECT_EQ(last_before_key, '+');
  EXPECT_EQ(after_removal, "-");
  EXPECT_FALSE(pc.speaker().sounding());
  EXPECT_EQ(pc.speaker().port61() & (pc::kPort61Gate | pc::kPort61SpeakerData), 0);

  // What a listener hears: the note up to the key, silence half a second after the exit.
  pc::SpeakerSynth synth;
  std::vector<std::int16_t> sound;
  synth.render_to(pc.speaker(), exit_t + pc::kNanosPerSecond / 2, sound);
  const auto loudest = [&](double from_s, double to_s) {
    int peak = 0;
    for (auto n = static_cast<std::size_t>(from_s * 48000); n < to_s * 48000; ++n)
      peak = std::max(peak, std::abs(int{sound[n]}));
    return peak;
  };
  const double exit_s = static_cast<double>(exit_t) / pc::kNanosPerSecond;
  EXPECT_GT(loudest(0.9, 1.0), 10000);
  EXPECT_LE(loudest(exit_s + 0.4, exit_s + 0.5), 2);
}

TEST(TunePlayer, PrepareTuneTakesOnlyTheNoteCount) {
  auto owned = std::make_unique<Show>();
  Show& show = *owned;
  set_song_note_count(show.content.song, 0x1234);
  show.tune.tick_counter = 7;
  prepare_tune(show.tune, show.content.song);
  EXPECT_EQ(show.tune.note_count, 0x1234);
  EXPECT_EQ(show.tune.note_index, 0xFFFF);
  EXPECT_EQ(show.tune.tick_counter, 7);
  EXPECT_EQ(show.tune.off_tick, 0);
  EXPECT_EQ(show.tune.next_tick, 0);
}

}  // namespace
}  // namespace mode13
