#include "scroller/colour_map.hpp"

namespace mode13 {

// A pattern above 8 names no pattern: the colour map stays as it was. Every pattern entry is a
// byte, so its position always lies in the 768-byte WorkPalette.
void build_colour_map(Show& show, std::uint16_t pattern) {
  if (pattern >= kRampPatternCount) return;
  const RampPattern& positions = show.content.ramp_patterns[pattern];
  for (std::size_t j = 0; j < kGlyphCellSize; ++j)
    show.content.colour_map[j] = show.work_palette[positions[j]];
}

}  // namespace mode13
