// The Standard MIDI File reader: every kind of event read and passed over as it should be, the
// events a tune needs kept with their ticks, and each kind of damage reported at its byte with
// what was expected there.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "authoring/tune/midi_file.hpp"
#include "tools/gen-midi-tune/smf_writer.hpp"

namespace mode13::authoring {
namespace {

using Kind = MidiEvent::Kind;

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string raw(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

MidiFile read_ok(const std::string& bytes) {
  MidiFile file;
  MidiError error;
  EXPECT_TRUE(read_midi_file(bytes_of(bytes), file, error))
      << "byte " << error.offset << ": " << error.message;
  return file;
}

// The kept events as "tick:kind:channel:key:value" for comparing in one line.
std::vector<std::string> listed(const MidiTrack& track) {
  static const char* kKinds[] = {"on", "off", "tempo", "metre"};
  std::vector<std::string> out;
  for (const MidiEvent& e : track.events)
    out.push_back(std::to_string(e.tick) + ":" + kKinds[static_cast<int>(e.kind)] + ":" +
                  std::to_string(e.channel) + ":" + std::to_string(e.key) + ":" +
                  std::to_string(e.value));
  return out;
}

TEST(MidiFile, EveryEventIsReadAndTheTunesOnesKept) {
  // Every channel message, with and without running status, SysEx in both forms and meta events
  // of every size: what the tune needs is kept, the rest passed over.
  smf::Track t;
  t.name(0, "Lead  ");
  t.event(0, raw({0xF0, 0x03, 0x43, 0x12, 0xF7}));  // SysEx
  t.event(0, raw({0xF7, 0x02, 0xF3, 0x01}));        // an escape: any bytes at all
  t.event(0, raw({0x90, 60, 100}));                 // note on
  t.event(10, raw({64, 90}));                       // running status: another note on
  t.event(0, raw({0xA0, 60, 20}));                  // key pressure
  t.event(0, raw({0xB3, 7, 100}));                  // control change
  t.event(0, raw({0xC3, 5}));                       // program change: one data byte
  t.event(0, raw({6}));                             // running status over it
  t.event(0, raw({0xD3, 40}));                      // channel pressure
  t.event(0, raw({0xE3, 0, 64}));                   // pitch bend
  t.meta(0, 0x01, std::string(200, 'x'));           // a text of a two-byte length
  t.tempo(20, 250000);
  t.time_signature(0, 3, 3);
  t.name(0, "a second name is not the track's");
  t.event(0, raw({0x93, 67, 1}));
  t.event(5, raw({67, 0}));  // running status, velocity 0: a note off
  t.event(0, raw({0x80, 60, 64}));
  t.event(7, raw({64, 64}));  // running status of the note off
  t.end(3);
  t.event(0, raw({0x12}));  // after the end of track: not part of it
  const MidiFile file = read_ok(smf::file(0, 96, {t}));
  ASSERT_EQ(file.tracks.size(), 1u);
  const MidiTrack& track = file.tracks[0];
  EXPECT_EQ(track.name, "Lead");
  EXPECT_EQ(listed(track),
            (std::vector<std::string>{"0:on:0:60:0", "10:on:0:64:0", "30:tempo:0:0:250000",
                                      "30:metre:0:0:771", "30:on:3:67:0", "35:off:3:67:0",
                                      "35:off:0:60:0", "42:off:0:64:0"}));
  EXPECT_EQ(track.end_tick, 45u);
  EXPECT_EQ(track.offset, 14u);
}

TEST(MidiFile, RunningStatusSurvivesMetaEventsAndSysEx) {
  smf::Track t;
  t.event(0, raw({0x91, 60, 100}));
  t.meta(4, 0x01, "text");
  t.event(0, raw({62, 100}));
  t.event(0, raw({0xF0, 0x01, 0xF7}));
  t.event(4, raw({60, 0}));
  t.end();
  EXPECT_EQ(listed(read_ok(smf::file(0, 96, {t})).tracks[0]),
            (std::vector<std::string>{"0:on:1:60:0", "4:on:1:62:0", "8:off:1:60:0"}));
}

TEST(MidiFile, HeaderFormatsAndTimeDivisions) {
  smf::Track notes;
  notes.note_on(0, 0, 60).note_off(96, 0, 60).end();
  // Format 1, chunks of unknown types passed over, a longer header than six bytes, a track
  // without its end of track event.
  const std::string header = "MThd" + raw({0, 0, 0, 8, 0, 1, 0, 2, 0x01, 0xE0, 0xAA, 0xBB});
  const std::string unterminated = "MTrk" + raw({0, 0, 0, 4, 0, 0x90, 62, 1});
  const MidiFile one =
      read_ok(header + "XTRA" + raw({0, 0, 0, 2, 1, 2}) + notes.chunk() + unterminated);
  EXPECT_EQ(one.format, 1);
  EXPECT_FALSE(one.division.smpte);
  EXPECT_EQ(one.division.ticks_per_quarter, 480);
  ASSERT_EQ(one.tracks.size(), 2u);
  EXPECT_EQ(one.tracks[0].offset, 26u);
  EXPECT_EQ(listed(one.tracks[1]), std::vector<std::string>{"0:on:0:62:0"});

  // SMPTE: -25 frames a second, 40 ticks a frame.
  const MidiFile smpte = read_ok(smf::file(0, 0xE728, {notes}));
  EXPECT_TRUE(smpte.division.smpte);
  EXPECT_EQ(smpte.division.frames_per_second, 25);
  EXPECT_EQ(smpte.division.ticks_per_frame, 40);
}

TEST(MidiFile, DamageIsReportedAtItsByteWithWhatWasExpected) {
  const std::string header = smf::header(0, 1, 96);  // 14 bytes; a track's data begins at 22
  const auto track = [&](const std::string& data) {
    return header + "MTrk" + raw({0, 0, 0, static_cast<int>(data.size())}) + data;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t offset;
    const char* message;
  };
  const Case cases[] = {
      {"no SMF", "RIFF" + std::string(20, '\0'), 0, "not a Standard MIDI File: expected \"MThd\""},
      {"empty file", "", 0, "not a Standard MIDI File"},
      {"short header", header.substr(0, 10), 10, "ends inside its header: expected 14 bytes"},
      {"header too small", "MThd" + raw({0, 0, 0, 4, 0, 0, 0, 1, 0, 96}), 4,
       "claims 4 bytes: expected at least 6"},
      {"header past the end", "MThd" + raw({0, 0, 1, 0, 0, 0, 0, 1, 0, 96}), 4,
       "claims 256 bytes, but the file ends 6 bytes after its header"},
      {"format 2", smf::header(2, 1, 96), 8, "format 2, a set of independent patterns"},
      {"format 7", smf::header(7, 1, 96), 8, "format 7: expected format 0 or 1"},
      {"no tracks", smf::header(0, 0, 96), 10, "no tracks announced"},
      {"no ticks", smf::header(0, 1, 0), 12, "0 ticks per quarter note"},
      {"SMPTE rate", smf::header(0, 1, 0xE928), 12, "SMPTE time of 23 frames a second"},
      {"SMPTE ticks", smf::header(0, 1, 0xE700), 13, "SMPTE time of 0 ticks a frame"},
      {"missing track", header, 14, "announces 1 track, but the file ends after 0"},
      {"chunk header cut", header + "MTr", 14, "ends inside a chunk header: expected 8 bytes"},
      {"chunk past the end", header + "MTrk" + raw({0, 0, 0, 100}) + std::string(10, '\0'), 14,
       "the chunk \"MTrk\" claims 100 bytes, but the file ends 10 bytes after its header"},
      {"number past four bytes", track(raw({0xFF, 0xFF, 0xFF, 0xFF, 0x00})), 22,
       "runs on past four bytes"},
      {"number cut", track(raw({0x00, 0x90, 60, 1, 0x81})), 27,
       "ends inside a variable-length number: expected another byte"},
      {"no event after the delta", track(raw({0x00})), 23, "expected an event"},
      {"no running status", track(raw({0x00, 60, 100})), 23,
       "found 3Ch where an event begins: expected a status byte"},
      {"truncated note", track(raw({0x00, 0x90, 60})), 24,
       "ends inside a note-on event: expected 2 more bytes, 1 remain"},
      {"truncated program change", track(raw({0x00, 0xC0})), 24,
       "ends inside a program change event: expected 1 more byte, 0 remain"},
      {"status inside data", track(raw({0x00, 0x90, 60, 0x90})), 25,
       "found 90h in a note-on event: expected a data byte"},
      {"meta without type", track(raw({0x00, 0xFF})), 24, "inside a meta event: expected its type"},
      {"meta cut", track(raw({0x00, 0xFF, 0x01, 0x05, 'a'})), 26,
       "ends inside a meta event: expected 5 more bytes, 1 remain"},
      {"meta length cut", track(raw({0x00, 0xFF, 0x01, 0x85})), 26,
       "inside a variable-length number"},
      {"tempo size", track(raw({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1})), 26,
       "a tempo event holds 2 bytes: expected 3"},
      {"time signature size", track(raw({0x00, 0xFF, 0x58, 0x01, 0x04})), 26,
       "a time signature holds 1 byte: expected 4"},
      {"SysEx cut", track(raw({0x00, 0xF0, 0x10, 0x01})), 25,
       "ends inside a SysEx event: expected 16 more bytes, 1 remain"},
      {"system message", track(raw({0x00, 0xF3, 0x01})), 23, "F3h is no event of a MIDI file"},
  };
  for (const Case& c : cases) {
    MidiFile file;
    MidiError error;
    EXPECT_FALSE(read_midi_file(bytes_of(c.bytes), file, error)) << c.what;
    EXPECT_EQ(error.offset, c.offset) << c.what << ": " << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << c.what << ": " << error.message;
  }
}

}  // namespace
}  // namespace mode13::authoring
