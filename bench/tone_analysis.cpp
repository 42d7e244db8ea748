#include "bench/tone_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

namespace mode13::bench {

namespace {

// In-place iterative radix-2 FFT.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(len);
    for (std::size_t i = 0; i < n; i += len) {
      for (std::size_t k = 0; k < len / 2; ++k) {
        // Twiddles computed directly, not by repeated multiplication, to keep the error small.
        const std::complex<double> w = std::polar(1.0, angle * static_cast<double>(k));
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Bins on each side of a line that its window main lobe (4 bins) and a margin may fill.
constexpr long kLineHalfWidth = 8;

}  // namespace

std::vector<double> power_spectrum(std::span<const double> samples) {
  const std::size_t n = samples.size();
  if (n < 2 || (n & (n - 1)) != 0) throw std::invalid_argument("FFT size must be a power of two");
  std::vector<std::complex<double>> a(n);
  constexpr double c[] = {0.35875, 0.48829, 0.14128, 0.01168};
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    const double w = c[0] - c[1] * std::cos(x) + c[2] * std::cos(2 * x) - c[3] * std::cos(3 * x);
    a[i] = samples[i] * w;
  }
  fft(a);
  std::vector<double> power(n / 2 + 1);
  for (std::size_t k = 0; k <= n / 2; ++k) power[k] = std::norm(a[k]);
  return power;
}

ToneAnalysis analyse_tone(std::span<const double> power, std::size_t n, double rate,
                          double expected_hz) {
  const double bin_hz = rate / static_cast<double>(n);
  const auto bin_of = [&](double hz) { return static_cast<long>(std::lround(hz / bin_hz)); };
  const long last = static_cast<long>(power.size()) - 1;

  // The strongest bin near the expected frequency, refined by a parabola through the logarithms
  // of it and its neighbours.
  long peak = std::max(1L, bin_of(expected_hz * 0.98));
  for (long k = peak; k <= std::min(last - 1, bin_of(expected_hz * 1.02)); ++k)
    if (power[k] > power[peak]) peak = k;
  const double l = std::log(power[peak - 1]), m = std::log(power[peak]),
               r = std::log(power[peak + 1]);
  const double offset = 0.5 * (l - r) / (l - 2 * m + r);
  ToneAnalysis result;
  result.fundamental_hz = (static_cast<double>(peak) + offset) * bin_hz;

  // Harmonic h covers the bins within kLineHalfWidth of h times the measured fundamental.
  const double f0 = result.fundamental_hz;
  const auto near_harmonic = [&](long k) {
    const double h = std::round(static_cast<double>(k) * bin_hz / f0);
    return h >= 1 && std::abs(static_cast<double>(k) - h * f0 / bin_hz) <= kLineHalfWidth;
  };
  double fundamental = 0, rest = 0;
  for (long k = std::max(0L, peak - kLineHalfWidth); k <= std::min(last, peak + kLineHalfWidth);
       ++k)
    fundamental += power[k];
  for (long k = bin_of(20); k <= std::min(last, bin_of(20000)); ++k)
    if (!near_harmonic(k)) rest += power[k];
  result.non_harmonic_db = 10 * std::log10(rest / fundamental);
  return result;
}

}  // namespace mode13::bench
