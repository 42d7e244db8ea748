#pragma once

// The palette of a picture: at most `count` DAC colours for a set of colours in Oklab, each
// weighted by the pixels that have it, chosen to make the sum of squared distances from each
// pixel to its nearest palette colour small.
//
// The method: the colours are split into boxes, each time the box of the largest squared error
// along its widest direction at the point that leaves the least error on both sides (a variance
// split, as the classic median cut but by error rather than by count); the boxes' means seed
// Lloyd's iterations (k-means), each step moving every palette colour to the mean of the pixel
// colours nearest it. Since the DAC shows 6-bit levels only, every palette colour is taken as the
// DAC colour nearest it after each step, and the assignment to the nearest colour is made against
// what the screen will really show; two colours that meet on one DAC colour free an entry, which
// goes to the pixel colour worst served.

#include <span>
#include <vector>

#include "authoring/picture/colour_space.hpp"

namespace mode13::authoring {

struct WeightedColour {
  Lab lab;
  float weight = 1;
};

// Colours at most `count` (1-256), no two alike; fewer when the colours themselves are fewer.
std::vector<Rgb6> build_palette(std::span<const WeightedColour> colours, int count);

// The nearest of a palette's colours to a given one: the palette sorted by lightness, searched
// outward from the query's lightness until no nearer colour can lie further out.
class NearestColour {
 public:
  explicit NearestColour(std::span<const Lab> palette);
  // The index into the palette given to the constructor.
  int nearest(const Lab& lab) const;
  int nearest(const Lab& lab, int guess, float& distance) const;

 private:
  std::vector<Lab> sorted_;
  std::vector<int> index_;
};

// The distinct colours of `labs` with the number of times each comes, in a fixed order (sorted),
// whatever the order of the input.
std::vector<WeightedColour> distinct_colours(std::span<const Lab> labs);

}  // namespace mode13::authoring
