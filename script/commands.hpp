#pragma once

// The script's commands, one operation each. An operation is entered when the next character to
// be read is the first character of its first parameter; it reads its parameters with read_param,
// in the order they stand, carries out its effect and returns without reading anything else.

#include "show/show.hpp"

namespace mode13 {

// Group C: the palette-cycling slots.
void cycle_slot_command(Show& show);   // Cc slot, first, last, mode, delay
void cycle_delay_command(Show& show);  // Cs slot, delay
void cycle_mode_command(Show& show);   // Cd slot, mode
void cycle_first_command(Show& show);  // Cf slot, first
void cycle_last_command(Show& show);   // Cl slot, last

// Group M: the tune.
void music_command(Show& show);  // M v

// Group P: entries of the DAC.
void dac_entry_command(Show& show);        // Pc index, red, green, blue
void palette_restore_command(Show& show);  // Pr first, count

// Group T: the text and the band.
void font_command(Show& show);          // Tf font number
void height_command(Show& show);        // Td double height
void speed_command(Show& show);         // Ts speed
void colour_command(Show& show);        // Tc colour
void ramp_command(Show& show);          // Ti pattern, start colour
void ramp_colours_command(Show& show);  // Tg pattern, then ramp_sizes[pattern] colours
void motion_command(Show& show);        // Tw band motion
void clip_left_command(Show& show);     // Tl column
void clip_right_command(Show& show);    // Tr column
void band_top_command(Show& show);      // Tt row
void band_bottom_command(Show& show);   // Tb row
void mask_command(Show& show);          // Tm eight mask colours
void glyph_top_command(Show& show);     // Tv row

// Group S: the display and the pace of the show.
void blank_command(Show& show);  // Sb on or off
void wait_command(Show& show);   // Sw hundredths of a second

}  // namespace mode13
