#pragma once

// CRC-32 with the common reflected polynomial EDB88320, initial value and final xor FFFFFFFF: the
// closing message's check and the content image's check value. A table of the 256 byte steps,
// made at compile time, keeps the image's 105 KB quick on a 386 too.

#include <array>
#include <cstdint>
#include <span>

namespace mode13 {

inline constexpr std::array<std::uint32_t, 256> kCrc32Table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t crc = n;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    table[n] = crc;
  }
  return table;
}();

constexpr std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) crc = kCrc32Table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace mode13
