#pragma once

// How an image that is not already a 320x200 picture of at most 256 colours becomes one: the
// [picture] settings of show.toml, as the importer takes them.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "content/show_content.hpp"

namespace mode13::authoring {

// How the image meets the 4:3 screen.
enum class Fit : std::uint8_t {
  cover,    // fills the screen; what lies beyond 4:3 is cropped
  contain,  // the whole image, with bars of the background colour
  stretch,  // the whole image on the whole screen, whatever its shape
};

// What a crop keeps (cover), or where the image sits between its bars (contain).
enum class Focus : std::uint8_t { centre, top, bottom, left, right };

enum class DitherKind : std::uint8_t {
  automatic,  // diffusion for a photo, none for an image of few colours
  none,
  ordered,
  diffusion,
};

// An 8-bit sRGB colour, as an image file or "#rrggbb" gives it.
struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// Palette entries first..last with colours along a gradient of one or more stops: the first entry
// takes the first stop, the last entry the last, the entries between them the gradient's colours
// in equal steps.
struct PaletteRange {
  int first = 0;
  int last = 0;
  std::vector<Rgb8> stops;
};

// A range whose colours the picture's own pixels of those hues are drawn from, so that the
// cycling commands make them move. A pixel within `match` of the gradient (Oklab distance in
// hundredths) takes the range's nearest colour.
struct CycleRange {
  PaletteRange range;
  int match = kDefaultMatch;
  static constexpr int kDefaultMatch = 8;
  static constexpr int kMostMatch = 50;
};

// What a decoder may take on. A header beyond either limit is refused before any pixel is
// decoded.
struct DecodeLimits {
  std::uint64_t most_pixels = 100'000'000;
  // The largest buffer that a decoder may hold at once (a whole interlaced image, a progressive
  // JPEG's coefficients).
  std::uint64_t most_buffer_bytes = 128u << 20;
};

struct PictureOptions {
  Fit fit = Fit::cover;
  Focus focus = Focus::centre;
  Rgb8 background{};
  // How many entries the picture may use; all that are not reserved when not given.
  std::optional<int> colours;
  // Entries the picture must not use; [[picture.colour]] gives their values, else they are black.
  std::bitset<kPaletteEntries> reserved;
  // Entries the show's cycling rotates from the start: kept from a picture that is converted (as
  // reserved ones are, but black), not from one taken as it is.
  std::bitset<kPaletteEntries> cycled;
  DitherKind dither = DitherKind::automatic;
  // Percent of the error passed on (diffusion) or of the spread (ordered). Three quarters keeps
  // the tones of a photo at a distance while its pixels stay near their own colours.
  int dither_strength = 75;
  std::vector<PaletteRange> colour_ranges;
  std::vector<CycleRange> cycles;
  DecodeLimits limits;
};

}  // namespace mode13::authoring
