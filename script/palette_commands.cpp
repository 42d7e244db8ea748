// Group P: entries of the DAC. The cycling rotates the DAC itself, so what these commands write
// moves on with any rotation over it; neither changes picture.palette or the WorkPalette.

#include <algorithm>
#include <array>
#include <span>

#include "machine/video_adapter.hpp"
#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

// A component above 63 goes to the DAC as the hardware takes it, as its low 6 bits (64 gives 0,
// 100 gives 36, 255 gives 63).
void dac_entry_command(const CommandContext& command) {
  const std::uint8_t index = read_byte_param(command);
  std::array<std::uint8_t, 3> rgb;
  for (std::uint8_t& component : rgb)
    component = static_cast<std::uint8_t>(read_byte_param(command) & kDacComponentMask);
  command.video->dac_write(index, 1, rgb);
}

// Only entries that exist are loaded: a first above 255 or a count of 0 loads nothing, and a
// range that would run past entry 255 stops there (it does not wrap to entry 0).
void palette_restore_command(const CommandContext& command) {
  const std::uint16_t first = read_param(command);
  const std::uint16_t count = read_param(command);
  if (first >= kPaletteEntries || count == 0) return;
  const auto entries = std::min<std::uint16_t>(count, kPaletteEntries - first);
  const std::span<const std::uint8_t> palette = command.content.picture.palette;
  command.video->dac_write(static_cast<std::uint8_t>(first), entries,
                           palette.subspan(std::size_t{first} * 3, std::size_t{entries} * 3));
}

}  // namespace mode13
