#pragma once

// Any picture in: a PNG, JPEG, GIF or PCX of any size and colour count made into the show's
// 320x200 picture in 256 colours. It takes the file's bytes and the options and gives a Picture
// and a report; it makes no call on the operating system, so the same code serves the command
// line and the browser, and gives the same bytes on both.
//
// A file that is already a 320x200 picture of at most 256 colours is taken as it is, indices and
// all, unless the options keep it from some of the entries it uses. Any other goes through the fit
// (picture_fit.hpp), and then: when its colours after rounding to the DAC's levels are no more
// than the entries it may use, each is an entry of its own, numbered in the order of first
// appearance; otherwise a palette is built for it (palette_builder.hpp) and the pixels choose
// among it with the dither (picture_dither.hpp).

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

// What the importer did, for the note that 'mode13 check' gives.
struct PictureReport {
  enum class Way : std::uint8_t {
    as_is,     // taken as it is, indices kept
    numbered,  // each colour an entry of its own
    built,     // a palette built, the pixels dithered as `dither` says
  };
  Way way = Way::as_is;
  ImageFormat format = ImageFormat::png;
  int width = 0, height = 0;  // as the file stores it
  Orientation orientation = 1;
  Fit fit = Fit::cover;
  Focus focus = Focus::centre;
  bool cropped = false;   // cover: part of the image left out
  bool framed = false;    // contain: bars beside the image
  bool reshaped = false;  // stretch: the image's shape changed
  bool scaled = false;    // not 320x200 pixel for pixel
  int colours = 0;        // entries the picture's pixels use
  int reserved = 0;       // entries kept from the picture
  int cycling = 0;        // entries of [[picture.cycle]] ranges that pixels use
  DitherKind dither = DitherKind::none;
};

struct ImportedPicture {
  Picture picture{};
  PictureReport report;
  // Taken as a colour PNG of at most 256 colours: numbered in order of first appearance.
  bool numbered_colours = false;
};

// True with `out` filled; false after one error under `shown_name` saying what is wrong.
bool import_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    const PictureOptions& options, ImportedPicture& out, Diagnostics& diagnostics);

// "4032×3024 JPEG, cropped to 4:3 at the centre, scaled to 320×200, 240 colours (16 reserved),
// diffusion dither".
std::string describe(const PictureReport& report);

}  // namespace mode13::authoring
