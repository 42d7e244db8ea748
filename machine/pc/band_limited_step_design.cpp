#include "machine/pc/band_limited_step_design.hpp"

#include <cmath>
#include <numbers>
#include <vector>

namespace mode13::pc {

namespace {

constexpr int kHalfTaps = kStepTaps / 2;
constexpr double kCutoff = kStepCutoffHz / kStepSampleRate;  // cycles per sample

// The modified Bessel function I0 by its power series, which converges fast for these arguments.
double bessel_i0(double x) {
  double sum = 1;
  double term = 1;
  const double q = x * x / 4;
  for (int k = 1; k < 60; ++k) {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// The windowed-sinc low-pass at `tau` samples from its centre.
double low_pass(double tau) {
  const double u = tau / kHalfTaps;
  if (u <= -1 || u >= 1) return 0;
  const double window =
      bessel_i0(kStepKaiserBeta * std::sqrt(1 - u * u)) / bessel_i0(kStepKaiserBeta);
  const double x = 2 * kCutoff * tau;
  const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return 2 * kCutoff * sinc * window;
}

}  // namespace

BandLimitedStep design_band_limited_step() {
  // The low-pass's integral from the start of its span at every 1 / kStepPhases of a sample,
  // each piece by Simpson's rule on 8 sub-intervals.
  constexpr int kPoints = kStepTaps * kStepPhases;
  constexpr int kSub = 8;
  constexpr double kPiece = 1.0 / kStepPhases;
  std::vector<double> integral(kPoints + 1, 0.0);
  for (int i = 0; i < kPoints; ++i) {
    const double a = -kHalfTaps + i * kPiece;
    const double h = kPiece / kSub;
    double s = low_pass(a) + low_pass(a + kPiece);
    for (int k = 1; k < kSub; ++k) s += (k % 2 ? 4 : 2) * low_pass(a + k * h);
    integral[i + 1] = integral[i] + s * h / 3;
  }
  // Normalised so the whole step is exactly one unit.
  const double whole = integral[kPoints];
  BandLimitedStep step{};
  for (int q = 0; q <= kStepPhases; ++q) {
    for (int j = 0; j < kStepTaps; ++j) {
      // Sample i + 1 + j lies 1 + j - q / kStepPhases samples after the edge, the step's centre
      // kHalfTaps samples after it: grid point (1 + j) * kStepPhases - q.
      const int point = (1 + j) * kStepPhases - q;
      step.rows[q][j] = static_cast<std::int32_t>(
          std::lround(integral[point] / whole * static_cast<double>(kStepUnit)));
    }
  }
  return step;
}

}  // namespace mode13::pc
