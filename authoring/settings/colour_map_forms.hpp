#pragma once

// The forms in which show.toml gives the scroller's glyph colour map: one colour, a colour ramp,
// or the whole map; and the simplest of them that gives a map.

#include <cstdint>
#include <optional>

#include "content/show_content.hpp"

namespace mode13::authoring {

struct Ramp {
  int pattern = 0;  // 0-8
  std::uint8_t start = 0;
};

// The map that the ramp command builds from a ramp starting at `start`: ramp-list positions 0 to
// ramp_sizes[p] hold start, start + 1, ... (mod 256), the rest of the list 0 as the show starts
// it, and entry j of the map is the list at ramp_patterns[p][j].
GlyphColourMap ramp_colour_map(const ShowContent& content, const Ramp& ramp);

// How show.toml can give `content`'s colour map most simply: a single colour, or the first ramp
// (in pattern order, then start order) that builds it; neither when it is neither.
std::optional<std::uint8_t> single_colour(const GlyphColourMap& map);
std::optional<Ramp> find_ramp(const ShowContent& content);

}  // namespace mode13::authoring
