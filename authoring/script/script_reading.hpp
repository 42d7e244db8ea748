#pragma once

// The scroll script as the show reads it, observed while the show's own reader reads it: which
// characters it shows, which it takes for commands and their parameters, which it drops, and where
// it finds the end marker. The commands are carried out on a copy of the show that runs on a PC
// doing nothing and taking no time, so that each one reads exactly as many parameters as in the
// show (Tg's count follows its pattern) and leaves the settings it leaves there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/show_content.hpp"

namespace mode13::authoring {

// What the reader took one byte of the script's text for.
enum class ByteRole : std::uint8_t {
  unread,        // never reached: it stands behind the end marker
  shown,         // a character shown
  bracket_pair,  // one of the two "[" of a "[[" that shows one "["
  command,       // the "[", the letters or the separator of a command
  parameter,     // part of a command's parameter, the "," or "]" that ends it included
  closing,       // dropped as a command's closing character
  dropped,       // dropped otherwise: a "[" before no group letter, unknown command letters, a
                 // "[E" that does not make the end marker
  end_marker,    // the end marker
};

struct ByteUse {
  ByteRole role = ByteRole::unread;
  int command = -1;  // for command, parameter and closing: the command in ScriptReading::commands
  int param = -1;    // for parameter: its number, from 0
};

struct ReadParam {
  std::uint16_t first = 0;
  std::uint16_t end = 0;  // the "," or "]" that ended the parameter
  std::uint16_t value = 0;
};

// The settings a command leaves that its meaning depends on.
struct SettingsAfter {
  std::uint16_t glyph_top = 0;
  std::uint16_t glyph_height = 0;
  std::uint16_t clip_left = 0;
  std::uint16_t clip_right = 0;
};

struct ReadCommand {
  std::size_t group = 0;    // position in the show's command tables
  std::size_t command = 0;  // position in its group (0 for M)
  std::uint16_t bracket = 0;
  std::uint16_t separator = 0;
  std::vector<ReadParam> params;
  std::optional<std::uint16_t> closing;  // none when the reading ran past the text first
  int run = 0;   // which call of the command processor carried it out, counted from 0
  int pass = 0;  // 0 the first reading of the script, 1 the second
  SettingsAfter after;
};

struct UnknownCommand {
  std::uint16_t bracket = 0;
  std::size_t group = 0;
  std::uint16_t letter = 0;
};

struct BrokenEndMarker {
  std::uint16_t bracket = 0;
  std::uint16_t differs = 0;  // the character shown instead
};

struct ScriptReading {
  // Every command carried out, in order, over two readings of the script when the first one ends
  // at an end marker (the settings that the first leaves stand at the start of the second, as in
  // the show); over the first reading only otherwise.
  std::vector<ReadCommand> commands;
  // The rest from the first reading only.
  std::vector<std::uint16_t> unknown_groups;  // the "[" of each
  std::vector<UnknownCommand> unknown_commands;
  std::vector<BrokenEndMarker> broken_end_markers;
  std::vector<ByteUse> uses;  // one for each byte of the text
  // Where the end marker that the reader found begins; none when it read past the text's last
  // byte without finding one.
  std::optional<std::uint16_t> end;
};

// The command's name as a script writes it: its group letter and its command letter, "Tf", or
// the group letter alone, "M".
std::string command_name(std::size_t group, std::size_t command);
inline std::string command_name(const ReadCommand& c) {
  return command_name(c.group, c.command);
}

// Reads the first `text_size` bytes of `content.script` as the show reads its script, from its
// first character, with the settings that `content` starts the show with (the font selected as
// at start-up).
ScriptReading read_as_the_show(const ShowContent& content, std::size_t text_size);

}  // namespace mode13::authoring
