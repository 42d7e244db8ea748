#pragma once

// The content image's 16-byte header and what a reader checks in it, without allocation or
// exceptions, so that every player (the DOS program too) checks its own show with the same code
// that reads a .show file.
//
// Version 2 (what every writer writes): the magic, the version, a reserved word of 0, and the
// CRC-32 of the payload, its check value. Version 1 (files written before the check value) has
// the payload size, 105036, in the check value's place; it is read as it is, unchecked. Both
// versions have the same 16-byte header in front of the same payload, so a player's static data
// keeps its layout and `mode13 build` patches either version over either.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "content/crc32.hpp"
#include "content/little_endian.hpp"
#include "content/show_content.hpp"

namespace mode13 {

struct ImageHeader {
  std::array<std::uint8_t, 8> magic;
  U16le version;
  U16le reserved;
  U32le check;  // version 2: CRC-32 of the payload; version 1: the payload size
};
static_assert(sizeof(ImageHeader) == 16);

inline constexpr std::array<std::uint8_t, 8> kImageMagic = {0x89, 'S',  'H',  'O',
                                                            'W',  '\r', '\n', 0x1A};
inline constexpr std::uint16_t kImageVersion = 2;           // written, and checked when read
inline constexpr std::uint16_t kUncheckedImageVersion = 1;  // read without a check

inline constexpr std::size_t kImageHeaderSize = sizeof(ImageHeader);
inline constexpr std::size_t kImageSize = kImageHeaderSize + kPayloadSize;

using PayloadBytes = std::span<const std::uint8_t, kPayloadSize>;

// What a reader finds wrong with an image, in the order it looks.
enum class ImageFault : std::uint8_t {
  none,
  magic,         // not the content image's magic
  version,       // neither version 1 nor version 2
  reserved,      // the reserved word is not 0
  payload_size,  // version 1: the payload size is not kPayloadSize
  check,         // version 2: the payload's CRC-32 is not the header's check value
};

// The version 2 header of a payload whose CRC-32 is `check`.
constexpr ImageHeader image_header(std::uint32_t check) {
  return {kImageMagic, kImageVersion, 0, check};
}

// The version 2 header of `payload`.
constexpr ImageHeader image_header(PayloadBytes payload) {
  return image_header(crc32(payload));
}

// The 8 magic bytes as one little-endian number.
constexpr std::uint64_t magic_word(const std::array<std::uint8_t, 8>& magic) {
  std::uint64_t word = 0;
  for (std::size_t i = magic.size(); i-- > 0;) word = word << 8 | magic[i];
  return word;
}

// Compared as a number, the magic is no string in a player's constants, where the search for
// the player's one image (find_embedded_image) would meet it; nor is memcmp called, which the
// DOS program has none of.
inline constexpr std::uint64_t kImageMagicWord = magic_word(kImageMagic);

constexpr bool is_image_magic(const std::array<std::uint8_t, 8>& magic) {
  return magic_word(magic) == kImageMagicWord;
}

// The fault of `h` that can be seen without the payload (all but `check`).
constexpr ImageFault header_fault(const ImageHeader& h) {
  if (!is_image_magic(h.magic)) return ImageFault::magic;
  if (h.version != kImageVersion && h.version != kUncheckedImageVersion) return ImageFault::version;
  if (h.reserved != 0) return ImageFault::reserved;
  if (h.version == kUncheckedImageVersion && h.check != kPayloadSize)
    return ImageFault::payload_size;
  return ImageFault::none;
}

// The first fault of the image of header `h` and payload `payload`.
constexpr ImageFault image_fault(const ImageHeader& h, PayloadBytes payload) {
  const ImageFault fault = header_fault(h);
  if (fault != ImageFault::none) return fault;
  if (h.version == kImageVersion && crc32(payload) != h.check) return ImageFault::check;
  return ImageFault::none;
}

}  // namespace mode13
