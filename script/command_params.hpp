#pragma once

// How the commands take their parameters: a 16-bit setting takes the value read_param gives
// (0-9999) whole, an 8-bit setting its low 8 bits.

#include <cstdint>

#include "script/script_reader.hpp"
#include "show/show.hpp"

namespace mode13 {

inline std::uint16_t read_param(Show& show) {
  return read_param(show.script_reader, show.content.script);
}

// The next parameter's low 8 bits: 256 reads as 0, 258 as 2.
inline std::uint8_t read_byte_param(Show& show) {
  return static_cast<std::uint8_t>(read_param(show));
}

}  // namespace mode13
