#include "authoring/tune/midi_timing.hpp"

#include <algorithm>
#include <cstdio>

namespace mode13::authoring {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 a minute
constexpr std::uint64_t kMicroseconds = 1'000'000;
constexpr std::uint64_t kDefaultBeats = 4;  // 4/4 until the first time signature
constexpr int kDeepestDenominator = 8;      // 2^8: a 256th note; deeper signatures are ignored
constexpr std::uint64_t kTickParts = 1 << kDeepestDenominator;  // a bar's length is in these
// Shown numbers stop here: a damaged file's times are only ever told, never used.
constexpr std::uint64_t kLargestShown = 1'000'000'000'000'000;

template <typename Change>
const Change& in_effect(const std::vector<Change>& changes, std::uint64_t tick) {
  const auto after = std::upper_bound(changes.begin(), changes.end(), tick,
                                      [](std::uint64_t t, const Change& c) { return t < c.tick; });
  return *(after - 1);
}

long long shown(Wide v) {
  return static_cast<long long>(v < kLargestShown ? v : kLargestShown);
}

}  // namespace

MidiTiming::MidiTiming(const MidiFile& file) : division_(file.division) {
  // The tempo and the metre are the whole file's: a format 1 file keeps them in its first track,
  // but any track may change them. At one tick the last track's word counts.
  std::vector<MidiEvent> changes;
  for (const MidiTrack& track : file.tracks)
    for (const MidiEvent& e : track.events)
      if (e.kind == MidiEvent::Kind::tempo || e.kind == MidiEvent::Kind::time_signature)
        changes.push_back(e);
  std::stable_sort(changes.begin(), changes.end(),
                   [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });

  const auto quarter = static_cast<std::uint64_t>(division_.ticks_per_quarter);
  tempos_.push_back({0, kDefaultTempo, 0});
  metres_.push_back({0, kDefaultBeats * quarter * kTickParts, 0});
  for (const MidiEvent& e : changes) {
    if (e.kind == MidiEvent::Kind::tempo) {
      Tempo& last = tempos_.back();
      if (e.tick > 0 && e.value != last.microseconds_per_quarter) ++tempo_changes_;
      if (e.tick == last.tick) {
        last.microseconds_per_quarter = e.value;
        continue;
      }
      const Wide units =
          last.units_before + Wide{e.tick - last.tick} * last.microseconds_per_quarter;
      tempos_.push_back({e.tick, e.value, units});
    } else if (!division_.smpte) {  // SMPTE time has no bars
      const std::uint64_t beats = e.value >> 8;
      const int power = static_cast<int>(e.value & 0xFF);
      if (beats == 0 || power > kDeepestDenominator) continue;
      // beats notes of 4 / 2^power quarters each.
      const std::uint64_t bar_length = beats * 4 * quarter * (kTickParts >> power);
      Metre& last = metres_.back();
      if (e.tick == last.tick) {
        last.bar_length = bar_length;
        continue;
      }
      // A signature in the middle of a bar starts a new bar there.
      const Wide parts = Wide{e.tick - last.tick} * kTickParts;
      const Wide bars = last.bars_before + (parts + last.bar_length - 1) / last.bar_length;
      metres_.push_back({e.tick, bar_length, bars});
    }
  }
}

TuneTime MidiTiming::time_at(std::uint64_t tick) const {
  if (division_.smpte) {
    const auto ticks_per_frame = static_cast<std::uint64_t>(division_.ticks_per_frame);
    // 29 is 30 frames of drop-frame time code: 30000/1001 frames a second.
    if (division_.frames_per_second == 29) return {Wide{tick} * 1001, 30000 * ticks_per_frame};
    return {tick, static_cast<std::uint64_t>(division_.frames_per_second) * ticks_per_frame};
  }
  const Tempo& t = in_effect(tempos_, tick);
  return {t.units_before + Wide{tick - t.tick} * t.microseconds_per_quarter,
          static_cast<std::uint64_t>(division_.ticks_per_quarter) * kMicroseconds};
}

Wide MidiTiming::bar_at(std::uint64_t tick) const {
  const Metre& m = in_effect(metres_, tick);
  return m.bars_before + Wide{tick - m.tick} * kTickParts / m.bar_length + 1;
}

std::string MidiTiming::time_of(std::uint64_t tick) const {
  const TuneTime at = time_at(tick);
  const long long tenths = shown(at.numerator * 10 / at.denominator);
  char time[48];
  std::snprintf(time, sizeof time, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return time;
}

std::string MidiTiming::place_of(std::uint64_t tick) const {
  if (division_.smpte) return time_of(tick);
  return "bar " + std::to_string(shown(bar_at(tick))) + " (" + time_of(tick) + ")";
}

}  // namespace mode13::authoring
