#include "tools/gen-midi-tune/example_tune.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "authoring/folder/folder_files.hpp"
#include "io/file_errors.hpp"
#include "tools/gen-midi-tune/smf_writer.hpp"

namespace mode13::midi_example {

namespace {

constexpr int kSixteenth = kTicksPerQuarter / 4;
constexpr int kRest = 0;

// MIDI keys.
// clang-format off
enum Key : int {
  C4 = 60, Cs4, D4, Ds4, E4, F4, Fs4, G4, Gs4, A4, As4, B4,
  C5, Cs5, D5, Ds5, E5, F5, Fs5, G5, Gs5, A5, As5, B5, C6,
  E2 = 40, F2 = 41, G2 = 43, A2 = 45, C3 = 48, D3 = 50,
};
// clang-format on

// A step of the melody: its key (kRest for a rest), its length in sixteenths, and how many of
// them sound (0: all); a shorter sound leaves a rest before the next step.
struct Step {
  int key;
  int sixteenths;
  int sounding = 0;
};

// Sixteen bars in A minor: a phrase, its answer, a higher middle part with repeated notes struck
// short, and the phrase again, slower in its last two bars.
// A bar to a line.
// clang-format off
constexpr Step kMelody[] = {
    {A4, 2}, {C5, 2}, {E5, 4}, {D5, 2}, {C5, 2}, {B4, 4},            // 1
    {C5, 2}, {A4, 2}, {E4, 6}, {kRest, 2}, {A4, 4},
    {F4, 2}, {A4, 2}, {C5, 4}, {B4, 2}, {A4, 2}, {G4, 4},
    {A4, 12}, {kRest, 4},
    {A4, 2}, {C5, 2}, {E5, 4}, {G5, 2}, {F5, 2}, {E5, 4},            // 5
    {D5, 2}, {E5, 2}, {F5, 4}, {E5, 2}, {D5, 2}, {C5, 4},
    {B4, 2}, {C5, 2}, {D5, 4}, {C5, 2}, {B4, 2}, {Gs4, 4},
    {A4, 16},
    {E5, 2, 1}, {E5, 2, 1}, {A5, 4}, {G5, 2}, {F5, 2}, {E5, 4},      // 9
    {F5, 2}, {E5, 2}, {D5, 4}, {C5, 2}, {D5, 2}, {E5, 4},
    {E5, 2, 1}, {E5, 2, 1}, {C6, 4}, {B5, 2}, {A5, 2}, {Gs5, 4},
    {A5, 8}, {kRest, 4}, {E5, 4},
    {A4, 2}, {C5, 2}, {E5, 4}, {D5, 2}, {C5, 2}, {B4, 4},            // 13
    {C5, 2}, {A4, 2}, {F5, 4}, {E5, 2}, {D5, 2}, {C5, 4},
    {B4, 2}, {C5, 2}, {D5, 4}, {E5, 4}, {Gs4, 4},
    {A4, 12}, {kRest, 4},
};
// clang-format on

constexpr int total_sixteenths() {
  int total = 0;
  for (const Step& s : kMelody) total += s.sixteenths;
  return total;
}
static_assert(total_sixteenths() == kBars * 16, "the melody fills its bars");

// Chord notes under the melody's long notes: they begin with the melody note at `bar` (from 1)
// and end with it.
struct Chord {
  int bar;
  int keys[2];
};
constexpr Chord kChords[] = {{4, {C4, E4}}, {8, {E4, C4}}, {12, {E5, C5}}, {16, {E4, C4}}};

// The bass's root for each bar, played on the four beats: root, root, fifth, root.
constexpr int kBassRoots[kBars] = {A2, A2, F2, A2, A2, D3, E2, A2, C3, D3, E2, A2, A2, F2, E2, A2};

constexpr int kChannelLead = 0;
constexpr int kChannelBass = 1;
constexpr int kChannelDrums = 9;  // channel 10
constexpr int kKick = 36, kSnare = 38, kHiHat = 42;

// The melody's notes with their times, the steps' rests left out.
std::vector<MelodyNote> melody_notes() {
  std::vector<MelodyNote> notes;
  std::uint32_t at = 0;
  for (const Step& s : kMelody) {
    const auto length = static_cast<std::uint32_t>(s.sixteenths * kSixteenth);
    const auto sounding =
        s.sounding > 0 ? static_cast<std::uint32_t>(s.sounding * kSixteenth) : length;
    if (s.key != kRest) notes.push_back({s.key, at, sounding});
    at += length;
  }
  return notes;
}

constexpr int kVelocity = 96;
constexpr std::uint32_t kEnd = kBars * kTicksPerBar;

smf::Track conductor() {
  smf::Track t;
  t.name(0, "Conductor");
  t.event(0, std::string_view("\xF0\x05\x7E\x7F\x09\x01\xF7", 7));  // General MIDI on
  t.time_signature(0, 4, 2);
  t.tempo(0, kTempo);
  t.meta(0, 0x06, "Intro");  // a marker
  t.tempo((kClosingTempoBar - 1) * kTicksPerBar, kClosingTempo);
  t.end(2 * kTicksPerBar);
  return t;
}

smf::Track lead() {
  smf::Track t(true);
  t.name(0, "Lead");
  t.channel_message(0, 0xC0 | kChannelLead, "\x50");                           // square lead
  t.channel_message(0, 0xB0 | kChannelLead, "\x07\x64");                       // volume
  t.channel_message(0, 0xE0 | kChannelLead, std::string_view("\x00\x40", 2));  // pitch bend at rest
  std::vector<smf::Note> notes;
  for (const MelodyNote& n : melody_notes()) {
    const int bar = static_cast<int>(n.start / kTicksPerBar) + 1;
    for (const Chord& c : kChords) {
      if (c.bar != bar || n.start % kTicksPerBar != 0) continue;
      for (const int key : c.keys) notes.push_back({kChannelLead, key, n.start, n.length});
    }
    notes.push_back({kChannelLead, n.key, n.start, n.length});
  }
  return t.notes(notes, kVelocity, true).end_at(kEnd);
}

smf::Track bass() {
  smf::Track t;
  t.name(0, "Bass");
  t.channel_message(0, 0xC0 | kChannelBass, "\x26");  // synth bass
  std::vector<smf::Note> notes;
  for (int bar = 0; bar < kBars; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      const int key = kBassRoots[bar] + (beat == 2 ? 7 : 0);
      const auto at = static_cast<std::uint32_t>(bar * kTicksPerBar + beat * kTicksPerQuarter);
      notes.push_back({kChannelBass, key, at, kTicksPerQuarter * 3 / 4});
    }
  }
  return t.notes(notes, kVelocity).end_at(kEnd);
}

smf::Track drums() {
  smf::Track t(true);
  t.name(0, "Drums");
  std::vector<smf::Note> notes;
  for (int eighth = 0; eighth < kBars * 8; ++eighth) {
    const auto at = static_cast<std::uint32_t>(eighth * kTicksPerQuarter / 2);
    std::vector<int> keys = {kHiHat};
    if (eighth % 8 == 0 || eighth % 8 == 4) keys.push_back(kKick);
    if (eighth % 8 == 2 || eighth % 8 == 6) keys.push_back(kSnare);
    for (const int key : keys) notes.push_back({kChannelDrums, key, at, kSixteenth});
  }
  return t.notes(notes, kVelocity, true).end_at(kEnd);
}

}  // namespace

std::vector<MelodyNote> melody() {
  return melody_notes();
}

std::string tune_file() {
  return smf::file(1, kTicksPerQuarter, {conductor(), lead(), bass(), drums()});
}

void write_example_files(const std::filesystem::path& dir) {
  io::create_folders(dir);
  const std::string bytes = tune_file();
  authoring::write_binary_file(
      dir / kTuneFile,
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace mode13::midi_example
