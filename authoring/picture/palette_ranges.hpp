#pragma once

// The palette entries that the author gives colours: [[picture.colour]] ranges, whose entries
// the picture leaves alone, and [[picture.cycle]] ranges, whose colours the picture's pixels of
// those hues take.

#include <span>
#include <vector>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

// The DAC colour of each entry first..last: the stops' gradient in equal steps, interpolated in
// Oklab, so that a ramp looks even.
std::vector<Rgb6> range_colours(const PaletteRange& range);

// The squared Oklab distance from `lab` to the nearest point of the gradient through `stops`
// (the polyline joining them in order).
float distance2_to_gradient(const Lab& lab, std::span<const Lab> stops);

}  // namespace mode13::authoring
