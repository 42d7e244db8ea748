#include "scroller/ramp_colours.hpp"

namespace mode13 {

// A size is a byte, so at most 256 positions are written: the whole list, never past it.
void fill_ramp(RampList ramp_list, std::uint8_t size, std::uint8_t start) {
  for (unsigned k = 0; k <= size; ++k) ramp_list[k] = static_cast<std::uint8_t>(start + k);
}

// Every pattern entry is a byte, so its position always lies in the ramp list.
GlyphColourMap pattern_colours(const RampPattern& positions,
                               std::span<const std::uint8_t, kRampListSize> ramp_list) {
  GlyphColourMap map;
  for (std::size_t j = 0; j < kGlyphCellSize; ++j) map[j] = ramp_list[positions[j]];
  return map;
}

// A pattern above 8 names no pattern: the colour map stays as it was.
void build_colour_map(ShowContent& content, std::span<const std::uint8_t, kRampListSize> ramp_list,
                      std::uint16_t pattern) {
  if (pattern >= kRampPatternCount) return;
  content.colour_map = pattern_colours(content.ramp_patterns[pattern], ramp_list);
}

}  // namespace mode13
