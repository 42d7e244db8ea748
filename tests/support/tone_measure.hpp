#pragma once

// Cheap measurements of a tone in 16-bit samples.

#include <cstddef>
#include <cstdint>
#include <span>

namespace mode13::testing {

// The frequency of the tone in samples[from, to) from its rising zero crossings, each placed
// between its two samples by linear interpolation; 0 when there are fewer than two.
double zero_crossing_hz(std::span<const std::int16_t> samples, std::size_t from, std::size_t to,
                        double sample_rate);

}  // namespace mode13::testing
