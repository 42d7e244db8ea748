#pragma once

// The band-limited step computed from its definition (band_limited_step.hpp) in floating point.
// The build runs this once and compiles the result into the table that the synthesis uses, so
// that no run pays for it and every machine plays the same samples.

#include "machine/pc/band_limited_step.hpp"

namespace mode13::pc {

BandLimitedStep design_band_limited_step();

}  // namespace mode13::pc
