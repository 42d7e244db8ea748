// Tc, Ti and Tg: the colours of the glyphs rendered from now on. Ti and Tg fill the ramp list, the
// first bytes of the WorkPalette that the fades also use as their copy of the DAC, and build the
// colour map from it through a ramp pattern. The map is a snapshot: a later fade that writes the
// WorkPalette does not change it.

#include "script/command_params.hpp"
#include "script/commands.hpp"
#include "scroller/ramp_colours.hpp"

namespace mode13 {

void colour_command(const CommandContext& command) {
  command.content.colour_map.fill(read_byte_param(command));
}

// The ramp_sizes[p] + 1 positions filled are every position any pattern uses, and for patterns
// 0-3 one more. A pattern above 8 has no ramp size: the ramp list and the colour map stay as they
// are.
void ramp_command(const CommandContext& command) {
  const std::uint16_t pattern = read_param(command);
  const std::uint8_t start = read_byte_param(command);
  if (pattern >= kRampPatternCount) return;
  fill_ramp(command.ramp_list, command.content.ramp_sizes[pattern], start);
  build_colour_map(command.content, command.ramp_list, pattern);
}

// Patterns 4-8 also use position ramp_sizes[p], which Tg does not write: it keeps what an earlier
// Ti or a fade left there. A pattern above 8 has
// no ramp size, so no colours are read for it and nothing changes; colours that the script gives
// after it are read as text.
void ramp_colours_command(const CommandContext& command) {
  const std::uint16_t pattern = read_param(command);
  if (pattern >= kRampPatternCount) return;
  const unsigned colours = command.content.ramp_sizes[pattern];
  for (unsigned k = 0; k < colours; ++k) command.ramp_list[k] = read_byte_param(command);
  build_colour_map(command.content, command.ramp_list, pattern);
}

}  // namespace mode13
