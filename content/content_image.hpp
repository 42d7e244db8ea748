#pragma once

// Content images: the 16-byte header (image_header.hpp) and the ShowContent payload, as a .show
// file holds them, as the player carries them and as a built intro has them patched in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "content/image_header.hpp"
#include "content/payload_fields.hpp"
#include "content/show_content.hpp"

namespace mode13 {

using ContentImage = std::array<std::uint8_t, kImageSize>;

// A damaged or foreign image; what() says which part is wrong.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An image whose payload is not the one its check value was made of: a byte of the show changed
// after it was built.
class ShowDamaged : public ImageError {
 public:
  using ImageError::ImageError;
};

// The version 2 image of `content`, with the check value of its payload.
ContentImage write_image(const ShowContent& content);

// Checks magic, version, reserved word, (for version 1) payload size and length, and for
// version 2 the payload against its check value (ShowDamaged when they differ); then copies the
// payload. Returns the image's version: kUncheckedImageVersion for an image written before check
// values, which is read as it is.
std::uint16_t read_image(std::span<const std::uint8_t> image, ShowContent& content);

// True when `bytes` begin with the image magic.
bool has_image_magic(std::span<const std::uint8_t> bytes);

// The offset of the content image inside `file`, as in a built intro: the one header that
// header_fault finds nothing wrong with and whose payload fits in the file, whatever its payload
// holds (read_image says when it is damaged); of several such headers, the one whose payload
// matches its check value. Nullopt when there is none; throws ImageError when there is more than
// one and not exactly one of them intact, since patching would then be ambiguous.
std::optional<std::size_t> find_embedded_image(std::span<const std::uint8_t> file);

}  // namespace mode13
