#pragma once

// How the commands take their parameters: a 16-bit setting takes the value read_param gives
// (0-9999) whole, an 8-bit setting its low 8 bits.

#include <cstdint>

#include "script/command_context.hpp"
#include "script/script_reader.hpp"

namespace mode13 {

inline std::uint16_t read_param(const CommandContext& command) {
  return read_param(command.reader, command.content.script);
}

// The next parameter's low 8 bits: 256 reads as 0, 258 as 2.
inline std::uint8_t read_byte_param(const CommandContext& command) {
  return static_cast<std::uint8_t>(read_param(command));
}

}  // namespace mode13
