#pragma once

// The show's picture from an author's image file: a 320x200 PNG or PCX.

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

struct PictureFile {
  Picture picture{};
  // True when the file held colours rather than palette indices, so that the palette's order is
  // the order in which the colours first appear (rows top to bottom, each left to right).
  bool numbered_colours = false;
};

// Reads an indexed PNG (bit depth 1-8, indices kept as they are), a true-colour or grey PNG with
// at most 256 colours after rounding to 6 bits, or an 8-bit PCX with its 256-colour palette.
// Palette entries the file does not give are black. Reports every problem to `diagnostics`
// under `shown_name` and returns false when the picture cannot be used.
bool read_picture_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                       PictureFile& out, Diagnostics& diagnostics);

// The two formats, called by read_picture_file when the file's first bytes name them.
bool read_png_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                      PictureFile& out, Diagnostics& diagnostics);
bool read_pcx_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                      PictureFile& out, Diagnostics& diagnostics);

// Gives every distinct 6-bit colour of `rgb` (kPixelCount triples of 8-bit components) a palette
// index in order of first appearance. False, after an error saying how many colours there are,
// when there are more than 256.
bool number_colours(std::span<const std::uint8_t> rgb, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics);

}  // namespace mode13::authoring
