#pragma once

// The picture's pixels as palette indices: each pixel takes the entry of its set (the picture's
// own colours, or a cycling range's) nearest its colour, with the dither asked for.
//
// - none: the nearest colour.
// - ordered: before the choice each pixel's colour moves by an 8x8 Bayer matrix's threshold, in
//   lightness and in both colour directions (three differently placed matrices), by as much as
//   the palette's colours typically lie apart: flat areas take a fixed pattern of two colours.
// - diffusion: Floyd and Steinberg's error diffusion in Oklab, the rows in alternating
//   directions: what a pixel's choice misses of its colour is handed on to the pixels not yet
//   chosen (7/16 ahead, 3/16, 5/16 and 1/16 on the next row), a share `strength` of it, and no
//   more of it than a palette step in each component, so that a colour the palette cannot reach
//   does not spread its error over the whole picture.

#include <span>
#include <vector>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

struct EntrySet {
  std::vector<std::uint8_t> entries;
  std::vector<Lab> colours;  // of each entry, as the DAC shows it
};

// `pixels` and `set_of` hold kPixelCount values: each pixel's colour and the set it draws from; a
// pixel whose set is none of `sets` keeps the entry `out` has.
void choose_entries(std::span<const Lab> pixels, std::span<const std::uint8_t> set_of,
                    std::span<const EntrySet> sets, DitherKind dither, int strength_percent,
                    std::span<std::uint8_t> out);

}  // namespace mode13::authoring
