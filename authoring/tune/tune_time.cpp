/*
 * Keeps a running time as whole seconds plus a reduced fraction, so that adding many note lengths
 * gathers no rounding error while the denominator fits. add() splits off the whole seconds, joins
 * the fractions and carries; time() puts both parts back over one denominator.
 */
#include "authoring/tune/tune_time.hpp"

#include <algorithm>
#include <numeric>

namespace mode13::authoring {

namespace {

constexpr std::uint64_t kMostDenominator = std::uint64_t{1} << 62;
constexpr std::uint64_t kMostWhole = std::uint64_t{1} << 58;

std::uint64_t saturated_sum(std::uint64_t a, std::uint64_t b) {
  // Compares by subtraction, since a + b itself could wrap round.
  return b >= kMostWhole - std::min(a, kMostWhole) ? kMostWhole : a + b;
}

}  // namespace

void TimeSum::add(std::uint64_t numerator, std::uint32_t denominator) {
  whole_ = saturated_sum(whole_, numerator / denominator);
  std::uint64_t part = numerator % denominator;
  if (part == 0) return;
  const std::uint64_t lowest = std::gcd(part, std::uint64_t{denominator});
  part /= lowest;
  const std::uint64_t below = denominator / lowest;  // part / below < 1, in lowest terms
  // part_ / denominator_ + part / below over their least common denominator.
  const std::uint64_t common = std::gcd(denominator_, below);
  const std::uint64_t scale = denominator_ / common;
  std::uint64_t sum = 0;
  // Tested by division, as scale x below could overflow. 1/2 + 1/3 gives scale 2 and sum 3 + 2 = 5
  // over 6.
  if (scale <= kMostDenominator / below) {
    sum = part_ * (below / common) + part * scale;  // < 2 x 2^62
    denominator_ = scale * below;
  } else {
    // The nearest step of denominator_, halves up; below < 2^32, so the products fit.
    const Wide steps = (2 * Wide{part} * denominator_ + below) / (2 * Wide{below});
    sum = part_ + static_cast<std::uint64_t>(steps);
  }
  if (sum >= denominator_) {
    sum -= denominator_;
    whole_ = saturated_sum(whole_, 1);
  }
  // A sum of 0 gives the gcd denominator_, which resets the fraction to 0/1.
  const std::uint64_t reduce = std::gcd(sum, denominator_);
  part_ = sum / reduce;
  denominator_ /= reduce;
}

TuneTime TimeSum::time() const {
  return {Wide{whole_} * denominator_ + part_, denominator_};
}

}  // namespace mode13::authoring
