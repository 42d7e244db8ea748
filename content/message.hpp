#pragma once

// The closing message's scrambling and its check value.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/show_content.hpp"

namespace mode13 {

// The one-byte key that the shipped closing message is scrambled with (exclusive-or, so the same
// operation scrambles and unscrambles).
inline constexpr std::uint8_t message_key = 0xA7;

// CRC-32 with the reflected polynomial EDB88320, initial value and final xor FFFFFFFF.
constexpr std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

constexpr ClosingMessage scrambled(const ClosingMessage& plain, std::uint8_t key) {
  ClosingMessage out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(plain[i] ^ key);
  return out;
}

}  // namespace mode13
