#pragma once

#include <cstdint>

#include "content/show.hpp"

namespace mode13 {

// Every colour_map entry j becomes the ramp list's colour at the position that ramp pattern
// `pattern` gives for j. The ramp list is the WorkPalette read as bytes from its first byte on.
void build_colour_map(Show& show, std::uint16_t pattern);

}  // namespace mode13
