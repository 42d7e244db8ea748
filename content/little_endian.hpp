#pragma once

#include <cstdint>

namespace mode13 {

// A 16-bit little-endian field that may stand at any byte offset: the content package has no
// padding, so its words lie where the byte layout puts them, odd offsets included.
class U16le {
 public:
  constexpr U16le() = default;
  constexpr U16le(std::uint16_t v)
      : lo_(static_cast<std::uint8_t>(v)), hi_(static_cast<std::uint8_t>(v >> 8)) {}
  constexpr operator std::uint16_t() const { return static_cast<std::uint16_t>(lo_ | hi_ << 8); }

 private:
  std::uint8_t lo_ = 0;
  std::uint8_t hi_ = 0;
};

// A 32-bit little-endian field at any byte offset.
class U32le {
 public:
  constexpr U32le() = default;
  constexpr U32le(std::uint32_t v)
      : b_{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
           static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)} {}
  constexpr operator std::uint32_t() const {
    return static_cast<std::uint32_t>(b_[0]) | static_cast<std::uint32_t>(b_[1]) << 8 |
           static_cast<std::uint32_t>(b_[2]) << 16 | static_cast<std::uint32_t>(b_[3]) << 24;
  }

 private:
  std::uint8_t b_[4] = {};
};

static_assert(sizeof(U16le) == 2 && alignof(U16le) == 1);
static_assert(sizeof(U32le) == 4 && alignof(U32le) == 1);

}  // namespace mode13
