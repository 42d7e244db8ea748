#pragma once

// The image formats an author's picture may come in, each read by its own decoder into rows of
// 8-bit RGBA, top row first, as the file stores them. A decoder judges the header against the
// limits before it decodes a pixel, and says what is wrong with a damaged file in Mode13's own
// words, never the library's.

#include <cstdint>
#include <span>
#include <string>

#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

enum class ImageFormat : std::uint8_t { png, jpeg, gif, pcx };

const char* format_name(ImageFormat format);

// How the stored rows are turned to show the image upright: EXIF's orientation values 1-8.
// 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored
// along the main diagonal, 6 turned a quarter clockwise, 7 mirrored along the other diagonal,
// 8 turned a quarter anticlockwise.
using Orientation = int;

struct ImageInfo {
  ImageFormat format = ImageFormat::png;
  int width = 0;   // of the stored rows
  int height = 0;  // the number of rows
  Orientation orientation = 1;
  bool alpha = false;  // some pixels may be less than opaque
  // The image is drawn in at most 256 colours (a palette image): it wants no dither.
  bool few_colours = false;
};

// Where the decoded image goes. begin() comes once, before the first row, with the size the rows
// have; row() comes for every row 0 to height - 1 in order, with width pixels of red, green,
// blue, alpha.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The least size of the stored rows at which the image still serves, given its full size: a
  // decoder that can decode at a reduced size (JPEG, 1/8 to 8/8) takes the smallest not below it.
  virtual void least_size(const ImageInfo& full, int& width, int& height) {
    width = full.width;
    height = full.height;
  }
  virtual void begin(const ImageInfo& info) = 0;
  virtual void row(int y, const std::uint8_t* rgba) = 0;
};

// What a decoder reports when it cannot go on.
struct DecodeFailure {
  std::string message;  // "damaged JPEG: ...", "is 65535x65535 pixels, over ..."
  std::string note;
};

// Each true when every row went to `sink`; false with `failure` set.
bool decode_png(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure);
bool decode_jpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                 DecodeFailure& failure);
bool decode_gif(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure);
bool decode_pcx(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure);

// The decoder of `format`.
bool decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                  const DecodeLimits& limits, RowSink& sink, DecodeFailure& failure);

// Whether a header's size is within `limits`; the failure says why not. `buffer_bytes` is what
// the decoder must hold at once for it.
bool size_within(int width, int height, std::uint64_t buffer_bytes, const DecodeLimits& limits,
                 ImageFormat format, DecodeFailure& failure);

// The EXIF orientation of a JPEG's APP1 segment `exif` (the bytes after its "Exif\0\0"), 1 when it
// gives none or gives it unreadably.
Orientation exif_orientation(std::span<const std::uint8_t> exif);

}  // namespace mode13::authoring
