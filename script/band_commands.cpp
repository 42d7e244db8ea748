// Tw, Tl, Tr, Tt, Tb and Tm: the band's movement, clip columns, turning rows and mask colours.
// Each stores its value; the band step reads them at its next move and composition, and nothing
// moves or is redrawn at the command.

#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

namespace {

constexpr std::uint8_t kReverseMotion = 3;

}  // namespace

// Tw 3 reverses: an even motion (down, still, or an even "up" such as 2) becomes up, an odd one
// down. Any other value is stored as it is.
void motion_command(Show& show) {
  const std::uint8_t n = read_byte_param(show);
  std::uint8_t& motion = show.content.band.band_motion;
  if (n == kReverseMotion) {
    motion = motion % 2 == 0 ? kBandUp : kBandDown;
  } else {
    motion = n;
  }
}

// The clip columns are stored as given. The composition shows text only in columns that lie on
// the screen (a clip_right above 320 counts as 320) and none for an empty or crossed window.
void clip_left_command(Show& show) {
  show.content.band.clip_left = read_param(show);
}

void clip_right_command(Show& show) {
  show.content.band.clip_right = read_param(show);
}

// The turning rows are stored as given. move_band also turns the band at the screen's edges, so a
// band_bottom above 167 acts as 167 and the band never leaves the 200 screen rows.
void band_top_command(Show& show) {
  show.content.band.band_top = read_param(show);
}

void band_bottom_command(Show& show) {
  show.content.band.band_bottom = read_param(show);
}

// Eight 16-bit values; one above 255 matches no picture colour.
void mask_command(Show& show) {
  for (U16le& mask : show.content.mask_colours) mask = read_param(show);
}

}  // namespace mode13
