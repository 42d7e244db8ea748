#pragma once

// Content images as the tests make them: a payload changed in place and sealed again with its own
// check value, as a writer would write it; the same show as written before images carried a
// check value (format version 1); and files (a .show, a built intro) whose image is damaged.

#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "content/content_image.hpp"

namespace mode13::testing {

// `image` with the version 2 header of its payload as it is now.
inline ContentImage resealed(ContentImage image) {
  const ImageHeader header =
      image_header(std::span(image).subspan<kImageHeaderSize, kPayloadSize>());
  std::memcpy(image.data(), &header, kImageHeaderSize);
  return image;
}

// `image` with a version 1 header: no check value, the payload size in its place.
inline ContentImage version1(ContentImage image) {
  const ImageHeader header = {kImageMagic, kUncheckedImageVersion, 0, kPayloadSize};
  std::memcpy(image.data(), &header, kImageHeaderSize);
  return image;
}

// The bytes of an image file; all zeros unless `bytes` is as long as an image.
inline ContentImage image_of(const std::string& bytes) {
  ContentImage image{};
  if (bytes.size() == image.size()) std::memcpy(image.data(), bytes.data(), image.size());
  return image;
}

inline std::string image_text(const ContentImage& image) {
  return {image.begin(), image.end()};
}

// Offsets in an image that damage may change: the check value in the header, and a byte in the
// middle of the payload (of the picture's pixels).
inline constexpr std::size_t kCheckValueAt = 12;
inline constexpr std::size_t kPayloadMiddleAt = kImageHeaderSize + kPayloadSize / 2;

// Where the image of `file` (a .show or a built intro) begins.
inline std::size_t image_offset_in(const std::string& file) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                            file.size());
  if (has_image_magic(bytes)) return 0;
  const auto offset = find_embedded_image(bytes);
  if (!offset) throw std::runtime_error("the file holds no content image");
  return *offset;
}

// `file` with the byte at `at` of its image changed in one bit.
inline std::string with_image_byte_changed(std::string file, std::size_t at) {
  file[image_offset_in(file) + at] ^= 0x04;
  return file;
}

// `file` with its image as written before images carried a check value.
inline std::string with_version1_image(std::string file) {
  const std::size_t offset = image_offset_in(file);
  const ContentImage old = version1(image_of(file.substr(offset, kImageSize)));
  file.replace(offset, kImageSize, image_text(old));
  return file;
}

}  // namespace mode13::testing
