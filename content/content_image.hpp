#pragma once

// Content images: the 16-byte header and the ShowContent payload, as a .show file holds them, as
// the player carries them and as a built intro has them patched in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "content/little_endian.hpp"
#include "content/payload_fields.hpp"
#include "content/show_content.hpp"

namespace mode13 {

// The content image's 16-byte header.
struct ImageHeader {
  std::array<std::uint8_t, 8> magic;
  U16le version;
  U16le reserved;
  U32le payload_size;
};
static_assert(sizeof(ImageHeader) == 16);

inline constexpr ImageHeader kImageHeader = {
    {0x89, 'S', 'H', 'O', 'W', '\r', '\n', 0x1A}, 1, 0, kPayloadSize};

inline constexpr std::size_t kImageHeaderSize = sizeof(ImageHeader);
inline constexpr std::size_t kImageSize = kImageHeaderSize + kPayloadSize;

using ContentImage = std::array<std::uint8_t, kImageSize>;

// A damaged or foreign image; what() says which part is wrong.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

ContentImage write_image(const ShowContent& content);

// Checks magic, version, reserved word, payload size and length, then copies the payload.
void read_image(std::span<const std::uint8_t> image, ShowContent& content);

// True when `bytes` begin with the image magic.
bool has_image_magic(std::span<const std::uint8_t> bytes);

// The offset of the one complete header (magic, version 1, reserved 0, the payload size) inside
// `file` whose payload fits in it, as in a built intro; nullopt when there is none. Throws
// ImageError when there is more than one, since patching would then be ambiguous.
std::optional<std::size_t> find_embedded_image(std::span<const std::uint8_t> file);

}  // namespace mode13
