#pragma once

// The times of a MIDI file's ticks: seconds from the tempo changes of all its tracks (or from its
// SMPTE time division), bars from its time signatures, all in exact integers.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/tune/midi_file.hpp"
#include "authoring/tune/tune_time.hpp"

namespace mode13::authoring {

class MidiTiming {
 public:
  explicit MidiTiming(const MidiFile& file);

  // The time from the start of the file to `tick`. Without a tempo event the tempo is 120
  // quarter notes a minute (500000 microseconds each).
  TuneTime time_at(std::uint64_t tick) const;

  // "bar 5 (0:08.0)", the place of `tick` as a musician finds it: its bar counted from 1 under
  // the time signatures (4/4 until the first), and its time. An SMPTE file has no bars.
  std::string place_of(std::uint64_t tick) const;
  // "1:02.5": minutes, seconds and tenths from the start of the file to `tick`.
  std::string time_of(std::uint64_t tick) const;

  // The tempo changes that the file makes after its start.
  int tempo_changes() const { return tempo_changes_; }

 private:
  struct Tempo {
    std::uint64_t tick;
    std::uint32_t microseconds_per_quarter;
    Wide units_before;  // ticks x microseconds per quarter, summed up to `tick`
  };
  struct Metre {
    std::uint64_t tick;
    std::uint64_t bar_length;  // in 256ths of a tick, so that a bar of 256th notes is whole
    Wide bars_before;          // whole bars started before `tick`
  };

  Wide bar_at(std::uint64_t tick) const;

  TimeDivision division_;
  std::vector<Tempo> tempos_;  // by tick; the first at tick 0
  std::vector<Metre> metres_;  // by tick; the first at tick 0
  int tempo_changes_ = 0;
};

}  // namespace mode13::authoring
