#pragma once

// The command processor: carries out the commands that stand in the script at one point and
// finds the character that follows them.

#include <cstdint>

#include "script/command_context.hpp"

namespace mode13 {

// What process_commands found: a character to show, or the end marker "[END]".
struct ScriptChar {
  std::uint8_t c = 0;
  bool end = false;  // the end marker was read; c means nothing then
};

// c is the character just read. Carries out every command that begins at c and gives the
// character to show, or the end.
ScriptChar process_commands(const CommandContext& command, std::uint8_t c);

}  // namespace mode13
