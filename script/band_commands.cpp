// Tw, Tl, Tr, Tt, Tb and Tm: the band's movement, clip columns, turning rows and mask colours.
// Each stores its value; the band step reads them at its next move and composition, and nothing
// moves or is redrawn at the command.

#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

namespace {

constexpr std::uint8_t kReverseMotion = 3;

}  // namespace

// Reversing turns an even motion (down, still, or an even "up" such as 2) up and an odd one down.
void motion_command(const CommandContext& command) {
  const std::uint8_t n = read_byte_param(command);
  std::uint8_t& motion = command.content.band.band_motion;
  if (n == kReverseMotion) {
    motion = motion % 2 == 0 ? kBandUp : kBandDown;
  } else {
    motion = n;
  }
}

// The clip columns are stored as given. The composition shows text only in columns that lie on
// the screen (a clip_right above 320 counts as 320) and none for an empty or crossed window.
void clip_left_command(const CommandContext& command) {
  command.content.band.clip_left = read_param(command);
}

void clip_right_command(const CommandContext& command) {
  command.content.band.clip_right = read_param(command);
}

// The turning rows are stored as given. move_band also turns the band at the screen's edges, so a
// band_bottom above 167 acts as 167 and the band never leaves the 200 screen rows.
void band_top_command(const CommandContext& command) {
  command.content.band.band_top = read_param(command);
}

void band_bottom_command(const CommandContext& command) {
  command.content.band.band_bottom = read_param(command);
}

// Eight 16-bit values; one above 255 matches no picture colour.
void mask_command(const CommandContext& command) {
  for (U16le& mask : command.content.mask_colours) mask = read_param(command);
}

}  // namespace mode13
