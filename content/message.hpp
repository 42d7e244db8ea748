#pragma once

// The closing message's scrambling and its check value (the CRC-32 of crc32.hpp).

#include <cstddef>
#include <cstdint>

#include "content/crc32.hpp"
#include "content/show_content.hpp"

namespace mode13 {

// The one-byte key that the shipped closing message is scrambled with (exclusive-or, so the same
// operation scrambles and unscrambles).
inline constexpr std::uint8_t message_key = 0xA7;

constexpr ClosingMessage scrambled(const ClosingMessage& plain, std::uint8_t key) {
  ClosingMessage out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(plain[i] ^ key);
  return out;
}

}  // namespace mode13
