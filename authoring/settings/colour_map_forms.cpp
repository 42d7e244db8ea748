#include "authoring/settings/colour_map_forms.hpp"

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

std::optional<Ramp> find_ramp(const ShowContent& content) {
  for (int p = 0; p < kRampPatternCount; ++p) {
    // A cell whose position lies within the ramp takes start + position: its colour gives the one
    // start that can match. With no such cell every start gives the same map, so 0 is the first.
    const RampPattern& positions = content.ramp_patterns[p];
    const auto within = std::find_if(positions.begin(), positions.end(),
                                     [&](std::uint8_t at) { return at <= content.ramp_sizes[p]; });
    const auto start = static_cast<std::uint8_t>(
        within == positions.end() ? 0 : content.colour_map[within - positions.begin()] - *within);
    if (ramp_colour_map(content, {p, start}) == content.colour_map) return Ramp{p, start};
  }
  return std::nullopt;
}

}  // namespace mode13::authoring
