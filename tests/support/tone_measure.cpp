/*
 * Estimates a tone's frequency by dividing the whole periods between the first and last rising
 * zero crossing by the time between them.
 */
#include "support/tone_measure.hpp"

#include <algorithm>

namespace mode13::testing {

double zero_crossing_hz(std::span<const std::int16_t> s, std::size_t from, std::size_t to,
                        double sample_rate) {
  double first = -1, last = -1;
  int count = 0;
  for (std::size_t n = std::max<std::size_t>(from, 1); n < std::min(to, s.size()); ++n) {
    if (s[n - 1] < 0 && s[n] >= 0) {
      // Samples -100 then 300 cross a quarter of the way, at n - 1 + 0.25.
      const double x = static_cast<double>(n - 1) - s[n - 1] / static_cast<double>(s[n] - s[n - 1]);
      if (first < 0) first = x;
      last = x;
      ++count;
    }
  }
  return count < 2 ? 0 : (count - 1) * sample_rate / (last - first);
}

}  // namespace mode13::testing
