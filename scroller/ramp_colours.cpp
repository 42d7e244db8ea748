#include "scroller/ramp_colours.hpp"

namespace mode13 {

// A pattern above 8 names no pattern: the colour map stays as it was. Every pattern entry is a
// byte, so its position always lies in the ramp list.
void build_colour_map(ShowContent& content, std::span<const std::uint8_t, kRampListSize> ramp_list,
                      std::uint16_t pattern) {
  if (pattern >= kRampPatternCount) return;
  const RampPattern& positions = content.ramp_patterns[pattern];
  for (std::size_t j = 0; j < kGlyphCellSize; ++j) content.colour_map[j] = ramp_list[positions[j]];
}

}  // namespace mode13
