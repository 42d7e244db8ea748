#pragma once

// The scroll script's reader: one character at a time from the ScriptText, the parameters of a
// command, and the letter look-up through which commands are dispatched.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "content/show.hpp"

namespace mode13 {

// Adds one to the read index and gives the ScriptText byte there. Past the area's last byte
// reading goes on at its first byte.
std::uint8_t next_script_char(Show& show);

// The next next_script_char gives the script's first character.
void rewind_script(Show& show);

// Reads one parameter of the command being carried out into the ParamBuffer and gives its value.
// A parameter ending in "]" leaves that "]" to be read again; an ending "," is consumed. Called by
// the command operations, inside process_commands and its read allowance.
std::uint16_t read_param(Show& show);

// The value of the decimal digits at the start of the buffer; 0 when it starts with no digit.
std::uint16_t parse_decimal(const ParamBuffer& buffer);

// The position of the first letter of the zero-ended string `letters` that equals c; nothing
// when none does. The ending zero never matches.
std::optional<std::size_t> find_letter(std::uint8_t c, const char* letters);

}  // namespace mode13
