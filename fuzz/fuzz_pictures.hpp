#pragma once

// What the picture harnesses share: the importer run on any file with limits that keep every
// input quick, and the properties it holds to.

#include <cstdint>
#include <span>

#include "authoring/picture/picture_options.hpp"

namespace mode13::fuzz {

// Far below what an author may give, so that no input takes long: a picture of a megapixel.
inline authoring::DecodeLimits fuzz_limits() {
  return {.most_pixels = 1'000'000, .most_buffer_bytes = 8u << 20};
}

// Imports `bytes` with `options` (their limits replaced by fuzz_limits()) and requires a picture
// or exactly one error.
void import_any(std::span<const std::uint8_t> bytes, authoring::PictureOptions options);

}  // namespace mode13::fuzz
