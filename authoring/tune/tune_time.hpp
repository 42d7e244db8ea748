#pragma once

// Times in a tune as exact fractions of a second. Only integers decide on which timer tick a note
// ends, so that a show folder builds to the same content image on every machine: the width of
// floating point differs between them, and with it the tick of a note that ends near a half tick.

#include <cstdint>

namespace mode13::authoring {

// 128 bits: a MIDI file's sum of ticks x microseconds per quarter note outgrows 64.
__extension__ typedef unsigned __int128 Wide;

// numerator / denominator seconds from the start of a tune; the denominator is 1 or more.
struct TuneTime {
  Wide numerator = 0;
  std::uint64_t denominator = 1;
};

// A running sum of times: whole seconds and a fraction in lowest terms. It is exact while the
// fraction's denominator stays within 2^62; a tune that mixes so many tempos and lengths of
// different prime factors that it would not has each further time rounded to the nearest step
// of that denominator, a few billionths of a second at most, the same on every machine. The sum
// stops at 2^58 seconds, far beyond the timer's last tick.
class TimeSum {
 public:
  // Adds numerator / denominator seconds; the denominator is 1 or more.
  void add(std::uint64_t numerator, std::uint32_t denominator);
  TuneTime time() const;

 private:
  std::uint64_t whole_ = 0;
  std::uint64_t part_ = 0;  // part_ / denominator_ < 1
  std::uint64_t denominator_ = 1;
};

}  // namespace mode13::authoring
