#include "authoring/colour_map_forms.hpp"

#include <algorithm>
#include <array>

namespace mode13::authoring {

GlyphColourMap ramp_colour_map(const ShowContent& content, const Ramp& ramp) {
  std::array<std::uint8_t, kPaletteEntries * 3> ramp_list{};
  const int size = content.ramp_sizes[ramp.pattern];
  for (int k = 0; k <= size; ++k) ramp_list[k] = static_cast<std::uint8_t>(ramp.start + k);
  GlyphColourMap map{};
  const RampPattern& pattern = content.ramp_patterns[ramp.pattern];
  for (std::size_t j = 0; j < map.size(); ++j) map[j] = ramp_list[pattern[j]];
  return map;
}

std::optional<std::uint8_t> single_colour(const GlyphColourMap& map) {
  if (std::all_of(map.begin(), map.end(), [&](std::uint8_t c) { return c == map[0]; }))
    return map[0];
  return std::nullopt;
}

std::optional<Ramp> find_ramp(const ShowContent& content) {
  for (int p = 0; p < kRampPatternCount; ++p)
    for (int start = 0; start < 256; ++start) {
      const Ramp ramp{p, static_cast<std::uint8_t>(start)};
      if (ramp_colour_map(content, ramp) == content.colour_map) return ramp;
    }
  return std::nullopt;
}

}  // namespace mode13::authoring
