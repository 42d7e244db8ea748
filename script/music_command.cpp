// Group M: the tune's switch. The tick handler plays the tune from music_on and note_index; this
// command is the only place where the main flow changes them.

#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

namespace {

constexpr std::uint8_t kRestartTune = 2;
constexpr std::uint16_t kBeforeFirstNote = 0xFFFF;

}  // namespace

// M 2 puts the tune before its first note, so the next note that the tick handler starts, when
// the current note's time runs out, is note 0. Its three changes are made in this order, each one
// whole; a tick that comes between two of them acts on the state as it then stands. An empty song
// with the switch on is the tune player's case (see on_tick).
void music_command(const CommandContext& command) {
  const std::uint8_t v = read_byte_param(command);
  if (v == kRestartTune) {
    command.services->speaker_off();
    command.tune.note_index = kBeforeFirstNote;
    command.content.music_on = 1;
  } else {
    command.content.music_on = v;
  }
}

}  // namespace mode13
