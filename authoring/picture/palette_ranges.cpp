/*
 * Turns a palette range's stops into one DAC colour per entry, and measures how far a colour lies
 * from such a gradient. Both functions walk the stops as a chain of straight segments, and both
 * accept an empty list or a single stop.
 */
#include "authoring/picture/palette_ranges.hpp"

#include <algorithm>

namespace mode13::authoring {

std::vector<Rgb6> range_colours(const PaletteRange& range) {
  std::vector<Lab> stops;
  for (const Rgb8& c : range.stops) stops.push_back(oklab_of(c));
  const int n = range.last - range.first + 1;
  std::vector<Rgb6> out;
  if (stops.empty() || n <= 0) return out;
  const int segments = static_cast<int>(stops.size()) - 1;
  for (int i = 0; i < n; ++i) {
    // A single stop has no segment to walk, and a single entry would divide by n - 1 = 0.
    if (segments == 0 || n == 1) {
      out.push_back(nearest_dac_colour(stops[0]));
      continue;
    }
    // Entry i lies at i / (n - 1) of the whole gradient: segment s, fraction t of it.
    const int scaled = i * segments;  // in units of 1 / (n - 1) of a segment
    // With 3 stops and 5 entries, entry 4 gives 8 / 4 = 2, past the last segment; the min holds it
    // at s = 1 with t = 1, the last stop exactly.
    const int s = std::min(scaled / (n - 1), segments - 1);
    const float t = static_cast<float>(scaled - s * (n - 1)) / static_cast<float>(n - 1);
    const Lab& p = stops[s];
    const Lab& q = stops[s + 1];
    out.push_back(
        nearest_dac_colour({p.l + (q.l - p.l) * t, p.a + (q.a - p.a) * t, p.b + (q.b - p.b) * t}));
  }
  return out;
}

float distance2_to_gradient(const Lab& lab, std::span<const Lab> stops) {
  if (stops.empty()) return 0;
  float best = distance2(lab, stops[0]);
  for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
    const Lab& p = stops[s];
    const Lab d{stops[s + 1].l - p.l, stops[s + 1].a - p.a, stops[s + 1].b - p.b};
    const float length2 = d.l * d.l + d.a * d.a + d.b * d.b;
    float t = 0;
    // Two equal neighbouring stops make a segment of no length; t stays 0 and nothing is divided
    // by 0.
    if (length2 > 0)
      t = std::clamp(((lab.l - p.l) * d.l + (lab.a - p.a) * d.a + (lab.b - p.b) * d.b) / length2,
                     0.0f, 1.0f);
    best = std::min(best, distance2(lab, {p.l + d.l * t, p.a + d.a * t, p.b + d.b * t}));
  }
  return best;
}

}  // namespace mode13::authoring
