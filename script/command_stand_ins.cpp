// TEMPORARY stand-ins until the script commands are built: each reads exactly the parameters that
// its command takes, so that every script is already read as it will be, and changes nothing.

#include "content/show.hpp"
#include "script/commands.hpp"
#include "script/script_reader.hpp"

namespace mode13 {

namespace {

void skip_params(Show& show, int count) {
  for (int i = 0; i < count; ++i) read_param(show);
}

}  // namespace

void cycle_slot_command(Show& show) {
  skip_params(show, 5);
}
void cycle_delay_command(Show& show) {
  skip_params(show, 2);
}
void cycle_mode_command(Show& show) {
  skip_params(show, 2);
}
void cycle_first_command(Show& show) {
  skip_params(show, 2);
}
void cycle_last_command(Show& show) {
  skip_params(show, 2);
}

void music_command(Show& show) {
  skip_params(show, 1);
}

void dac_entry_command(Show& show) {
  skip_params(show, 4);
}
void palette_restore_command(Show& show) {
  skip_params(show, 2);
}

void font_command(Show& show) {
  skip_params(show, 1);
}
void height_command(Show& show) {
  skip_params(show, 1);
}
void speed_command(Show& show) {
  skip_params(show, 1);
}
void colour_command(Show& show) {
  skip_params(show, 1);
}
void ramp_command(Show& show) {
  skip_params(show, 2);
}

// The pattern, then as many colours as the pattern's ramp size. A pattern above 8 has no ramp
// size: no colours are read for it.
void ramp_colours_command(Show& show) {
  const std::uint16_t pattern = read_param(show);
  if (pattern < kRampPatternCount) skip_params(show, show.content.ramp_sizes[pattern]);
}

void motion_command(Show& show) {
  skip_params(show, 1);
}
void clip_left_command(Show& show) {
  skip_params(show, 1);
}
void clip_right_command(Show& show) {
  skip_params(show, 1);
}
void band_top_command(Show& show) {
  skip_params(show, 1);
}
void band_bottom_command(Show& show) {
  skip_params(show, 1);
}
void mask_command(Show& show) {
  skip_params(show, kMaskColourCount);
}
void glyph_top_command(Show& show) {
  skip_params(show, 1);
}

void blank_command(Show& show) {
  skip_params(show, 1);
}
void wait_command(Show& show) {
  skip_params(show, 1);
}

}  // namespace mode13
