#pragma once

// The band-limited unit step that the speaker's synthesis places at every edge of its square
// wave: the integral of a Kaiser-windowed sinc low-pass, spread over kStepTaps samples around the
// edge. Sampling a wave built from these steps leaves no energy above the low-pass to fold back
// into the audible band.

#include <array>
#include <cstdint>

namespace mode13::pc {

// The sample rate the step is designed for.
inline constexpr int kStepSampleRate = 48000;

// The step rises over 32 samples (0.67 ms at 48 kHz), centred on the edge.
inline constexpr int kStepTaps = 32;
// Rows of the table per sample of edge position; positions between rows are interpolated.
inline constexpr int kStepPhases = 256;
// Table values are fixed-point: 1 << 24 is a whole step.
inline constexpr int kStepUnitBits = 24;
inline constexpr std::int64_t kStepUnit = std::int64_t{1} << kStepUnitBits;

// The low-pass: flat within 0.1 dB up to 20 kHz, -6 dB at 23 kHz, at least 80 dB down from 27 kHz
// on (Kaiser window, beta 8); what sampling folds back below 20 kHz comes from 28 kHz and above.
inline constexpr double kStepCutoffHz = 23000;
inline constexpr double kStepKaiserBeta = 8.0;

// For an edge at sample position i + q / kStepPhases (i whole), rows[q][j] is the step's value at
// sample i + 1 + j, j = 0..31, with the step centred kStepTaps / 2 samples after the edge (the
// synthesis hears every edge that much later). Before sample i + 1 the step is 0, from sample
// i + 1 + kStepTaps on it is whole. rows[0][31] is exactly a whole step, rows[kStepPhases][0]
// exactly 0, and rows[kStepPhases][j + 1] == rows[0][j], so positions join across samples.
struct BandLimitedStep {
  std::array<std::array<std::int32_t, kStepTaps>, kStepPhases + 1> rows;
};

// The table, computed from the definition above when the program is built (see
// band_limited_step_design.hpp): the same on every run, and nothing to compute at start-up.
const BandLimitedStep& band_limited_step();

}  // namespace mode13::pc
