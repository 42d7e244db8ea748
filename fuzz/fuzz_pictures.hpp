#pragma once

// What the picture harnesses share: the readers of a picture taken as it is and the decoders of
// any image, run on any file with limits that keep every input quick, and the properties they
// hold to.

#include <cstdint>
#include <span>

#include "authoring/picture/picture_options.hpp"

namespace mode13::fuzz {

// Far below what an author may give, so that no input takes long: 100 000 pixels (a 320x200
// picture and a little more), 2 MB held at once.
inline authoring::DecodeLimits fuzz_limits() {
  return {.most_pixels = 100'000, .most_buffer_bytes = 2u << 20};
}

// Reads `bytes` as the importer does before the fit: the reader of a picture taken as it is, then
// the decoder of the file's format, into a sink that reads every byte of every row. Requires that
// each either succeeds or says what is wrong (one error), and that the rows come once each, in
// order, after the image's size. (The fit and the palette are fuzzed with the settings by
// picture_import, whose inputs cost far more.)
void decode_any(std::span<const std::uint8_t> bytes);

}  // namespace mode13::fuzz
