#include "authoring/midi_timing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mode13::authoring {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 a minute
constexpr long double kMicroseconds = 1e6L;
constexpr int kDefaultBeats = 4;        // 4/4 until the first time signature
constexpr int kDeepestDenominator = 8;  // 2^8: a 256th note; deeper signatures are ignored
// Shown numbers stop here: a damaged file's times are only ever told, never used.
constexpr long double kLargestShown = 1e15L;

template <typename Change>
const Change& in_effect(const std::vector<Change>& changes, std::uint64_t tick) {
  const auto after = std::upper_bound(changes.begin(), changes.end(), tick,
                                      [](std::uint64_t t, const Change& c) { return t < c.tick; });
  return *(after - 1);
}

long long shown(long double v) {
  return static_cast<long long>(v < kLargestShown ? v : kLargestShown);  // NaN too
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

  const auto quarter = static_cast<long double>(division_.ticks_per_quarter);
  tempos_.push_back({0, kDefaultTempo, 0});
  metres_.push_back({0, kDefaultBeats * quarter, 0});
  for (const MidiEvent& e : changes) {
    if (e.kind == MidiEvent::Kind::tempo) {
      Tempo& last = tempos_.back();
      if (e.tick > 0 && e.value != last.microseconds_per_quarter) ++tempo_changes_;
      if (e.tick == last.tick) {
        last.microseconds_per_quarter = e.value;
        continue;
      }
      const long double units =
          last.units_before + static_cast<long double>(e.tick - last.tick) *
                                  static_cast<long double>(last.microseconds_per_quarter);
      tempos_.push_back({e.tick, e.value, units});
    } else if (!division_.smpte) {  // SMPTE time has no bars
      const int beats = static_cast<int>(e.value >> 8);
      const int power = static_cast<int>(e.value & 0xFF);
      if (beats == 0 || power > kDeepestDenominator) continue;
      const long double ticks_per_bar = beats * 4 * quarter / static_cast<long double>(1 << power);
      Metre& last = metres_.back();
      if (e.tick == last.tick) {
        last.ticks_per_bar = ticks_per_bar;
        continue;
      }
      // A signature in the middle of a bar starts a new bar there.
      const long double bars =
          last.bars_before +
          std::ceil(static_cast<long double>(e.tick - last.tick) / last.ticks_per_bar);
      metres_.push_back({e.tick, ticks_per_bar, bars});
    }
  }
}

long double MidiTiming::seconds_at(std::uint64_t tick) const {
  const auto ticks = static_cast<long double>(tick);
  if (division_.smpte) {
    // 29 is 30 frames of drop-frame time code: 30000/1001 frames a second.
    if (division_.frames_per_second == 29)
      return ticks * 1001.0L / (30000.0L * division_.ticks_per_frame);
    return ticks /
           (static_cast<long double>(division_.frames_per_second) * division_.ticks_per_frame);
  }
  const Tempo& t = in_effect(tempos_, tick);
  const long double units =
      t.units_before + static_cast<long double>(tick - t.tick) *
                           static_cast<long double>(t.microseconds_per_quarter);
  return units / (static_cast<long double>(division_.ticks_per_quarter) * kMicroseconds);
}

long double MidiTiming::bar_at(std::uint64_t tick) const {
  const Metre& m = in_effect(metres_, tick);
  return m.bars_before + std::floor(static_cast<long double>(tick - m.tick) / m.ticks_per_bar) + 1;
}

std::string MidiTiming::time_of(std::uint64_t tick) const {
  const long long tenths = shown(std::floor(seconds_at(tick) * 10));
  char time[48];
  std::snprintf(time, sizeof time, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
  return time;
}

std::string MidiTiming::place_of(std::uint64_t tick) const {
  if (division_.smpte) return time_of(tick);
  return "bar " + std::to_string(shown(bar_at(tick))) + " (" + time_of(tick) + ")";
}

}  // namespace mode13::authoring
