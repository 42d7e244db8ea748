#pragma once

// Glyph colours by place in the cell: the ramp list, and the colour map built from it through a
// ramp pattern.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/show_content.hpp"

namespace mode13 {

// The ramp list: the colours at the positions that a RampPattern names. A position is a byte, so
// the list has 256 places; the show keeps it in the first bytes of the fades' work palette.
inline constexpr std::size_t kRampListSize = 256;
using RampList = std::span<std::uint8_t, kRampListSize>;

// A ramp from `start`: positions 0 to `size` become start, start + 1, ... (mod 256).
void fill_ramp(RampList ramp_list, std::uint8_t size, std::uint8_t start);

// The colours that `positions` takes from the ramp list: entry j is the list's colour at
// positions[j].
GlyphColourMap pattern_colours(const RampPattern& positions,
                               std::span<const std::uint8_t, kRampListSize> ramp_list);

// Every colour_map entry j becomes the ramp list's colour at the position that ramp pattern
// `pattern` gives for j.
void build_colour_map(ShowContent& content, std::span<const std::uint8_t, kRampListSize> ramp_list,
                      std::uint16_t pattern);

}  // namespace mode13
