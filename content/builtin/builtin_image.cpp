/*
 * Joins a header built from a stored check value to a payload compiled in as bytes, header first,
 * the same layout write_image produces.
 */
#include "content/builtin/builtin_image.hpp"

#include <algorithm>
#include <cstring>

namespace mode13 {

namespace {

constexpr std::uint32_t kBuiltinCheck =
#include "builtin_check.inc"
    ;

constexpr std::array<std::uint8_t, kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

}  // namespace

ContentImage builtin_image() {
  // The check value is taken as stored; nothing here recomputes it from the payload.
  const ImageHeader header = image_header(kBuiltinCheck);
  ContentImage image;
  std::memcpy(image.data(), &header, kImageHeaderSize);
  std::copy(kBuiltinPayload.begin(), kBuiltinPayload.end(), image.begin() + kImageHeaderSize);
  return image;
}

}  // namespace mode13
