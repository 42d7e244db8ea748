#pragma once

// The picture's pixels as palette indices: each pixel takes the entry of its set (the picture's
// own colours, or a cycling range's) nearest its colour, with the dither asked for.
//
// - none: the nearest colour.
// - ordered: before the choice each pixel's light moves up or down by an 8x8 Bayer matrix's
//   threshold, as far as twice its distance to the nearest palette colour: a colour between two
//   of the palette's is drawn as a fixed pattern of them, in the proportion that keeps its light.
// - diffusion: Floyd and Steinberg's error diffusion, the rows in alternating directions: what a
//   pixel's choice misses of its light is handed on to the pixels not yet chosen (7/16 ahead,
//   3/16, 5/16 and 1/16 on the next row), a share `strength` of it. The error is light (linear
//   RGB), so that an area keeps its brightness; the choice is the nearest colour in Oklab, as the
//   eye judges. A colour beyond what the screen shows is first brought within it, so that no
//   error grows without end.

#include <span>
#include <vector>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

struct EntrySet {
  std::vector<std::uint8_t> entries;
  std::vector<Rgb6> colours;  // of each entry
};

// `pixels` and `set_of` hold kPixelCount values, `light` kPixelCount triples: each pixel's colour,
// its light and the set it draws from; a pixel whose set is none of `sets` keeps the entry `out`
// has.
void choose_entries(std::span<const Lab> pixels, std::span<const float> light,
                    std::span<const std::uint8_t> set_of, std::span<const EntrySet> sets,
                    DitherKind dither, int strength_percent, std::span<std::uint8_t> out);

}  // namespace mode13::authoring
