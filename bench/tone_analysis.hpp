#pragma once

// Spectral measurements of the speaker's sound: a windowed FFT, the frequency of its strongest
// line near an expected one, and how far everything that is not a harmonic lies below it.

#include <cstdint>
#include <span>
#include <vector>

namespace mode13::bench {

// Power spectrum (|X[k]|^2, k = 0..n/2) of `samples` (n a power of two) under a 4-term
// Blackman-Harris window (side lobes 92 dB down).
std::vector<double> power_spectrum(std::span<const double> samples);

struct ToneAnalysis {
  double fundamental_hz = 0;   // the strongest line within 2% of the expected frequency
  double non_harmonic_db = 0;  // energy from 20 Hz to 20 kHz off every harmonic, against it
};

// `power` from power_spectrum of n samples at `rate`.
ToneAnalysis analyse_tone(std::span<const double> power, std::size_t n, double rate,
                          double expected_hz);

}  // namespace mode13::bench
