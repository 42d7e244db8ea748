#pragma once

// The scroll script's reader: its state, and the reading of one character at a time from the
// ScriptText, of the parameters of a command, and of the letters through which commands are
// dispatched.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "content/show_content.hpp"

namespace mode13 {

class ScriptObserver;  // script/script_observer.hpp

// One parameter's characters, including the character that ends it.
using ParamBuffer = std::array<std::uint8_t, 5>;

struct ScriptReader {
  // Position of the character read last; 0xFFFF means before the first character.
  std::uint16_t read_index = 0xFFFF;
  // Characters the command processor may still read before it gives up looking for a character
  // to show; it starts at the script area's size at every call (see process_commands).
  std::uint16_t reads_left = 0;
  // Told what the reader takes each command's characters for; null in the show. A tool that
  // checks a script sets it to watch the show's own reading.
  ScriptObserver* observer = nullptr;
  ParamBuffer param_buffer{};
};

// Adds one to the read index and gives the ScriptText byte there. Past the area's last byte
// reading goes on at its first byte.
std::uint8_t next_script_char(ScriptReader& reader, const ScriptText& script);

// The next next_script_char gives the script's first character.
void rewind_script(ScriptReader& reader);

// Reads one parameter of the command being carried out into the ParamBuffer and gives its value.
// A parameter ending in "]" leaves that "]" to be read again; an ending "," is consumed. Called by
// the command operations, inside process_commands and its read allowance.
std::uint16_t read_param(ScriptReader& reader, const ScriptText& script);

// The value of the decimal digits at the start of the buffer; 0 when it starts with no digit.
std::uint16_t parse_decimal(const ParamBuffer& buffer);

// The position of the first letter of the zero-ended string `letters` that equals c; nothing
// when none does. The ending zero never matches.
std::optional<std::size_t> find_letter(std::uint8_t c, const char* letters);

}  // namespace mode13
