/*
 * Expands a ramp into a full glyph colour map and goes the other way by testing a map for one
 * shared colour or searching for a ramp that reproduces it.
 */
#include "authoring/colour_map_forms.hpp"

#include <algorithm>
#include <array>

#include "scroller/ramp_colours.hpp"

namespace mode13::authoring {

GlyphColourMap ramp_colour_map(const ShowContent& content, const Ramp& ramp) {
  std::array<std::uint8_t, kRampListSize> ramp_list{};
  fill_ramp(ramp_list, content.ramp_sizes[ramp.pattern], ramp.start);
  return pattern_colours(content.ramp_patterns[ramp.pattern], ramp_list);
}

std::optional<std::uint8_t> single_colour(const GlyphColourMap& map) {
  if (std::all_of(map.begin(), map.end(), [&](std::uint8_t c) { return c == map[0]; }))
    return map[0];
  return std::nullopt;
}

// Compares whole maps, so when several ramps give the same one, the lowest pattern and then the
// lowest start is returned.
std::optional<Ramp> find_ramp(const ShowContent& content) {
  for (int p = 0; p < kRampPatternCount; ++p)
    for (int start = 0; start < 256; ++start) {
      // `start` is an int because an 8-bit counter would wrap from 255 to 0 and the loop would not
      // end.
      const Ramp ramp{p, static_cast<std::uint8_t>(start)};
      if (ramp_colour_map(content, ramp) == content.colour_map) return ramp;
    }
  return std::nullopt;
}

}  // namespace mode13::authoring
