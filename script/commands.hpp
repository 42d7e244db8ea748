#pragma once

// The script's commands, one operation each. An operation is entered when the next character to
// be read is the first character of its first parameter; it reads its parameters with read_param,
// in the order they stand, carries out its effect and returns without reading anything else.

#include "script/command_context.hpp"

namespace mode13 {

// Group C: the palette-cycling slots.
void cycle_slot_command(const CommandContext& command);   // Cc slot, first, last, mode, delay
void cycle_delay_command(const CommandContext& command);  // Cs slot, delay
void cycle_mode_command(const CommandContext& command);   // Cd slot, mode
void cycle_first_command(const CommandContext& command);  // Cf slot, first
void cycle_last_command(const CommandContext& command);   // Cl slot, last

// Group M: the tune.
void music_command(const CommandContext& command);  // M v

// Group P: entries of the DAC.
void dac_entry_command(const CommandContext& command);        // Pc index, red, green, blue
void palette_restore_command(const CommandContext& command);  // Pr first, count

// Group T: the text and the band.
void font_command(const CommandContext& command);    // Tf font number
void height_command(const CommandContext& command);  // Td double height
void speed_command(const CommandContext& command);   // Ts speed
void colour_command(const CommandContext& command);  // Tc colour
void ramp_command(const CommandContext& command);    // Ti pattern, start colour
void ramp_colours_command(
    const CommandContext& command);                  // Tg pattern, then ramp_sizes[pattern] colours
void motion_command(const CommandContext& command);  // Tw band motion
void clip_left_command(const CommandContext& command);    // Tl column
void clip_right_command(const CommandContext& command);   // Tr column
void band_top_command(const CommandContext& command);     // Tt row
void band_bottom_command(const CommandContext& command);  // Tb row
void mask_command(const CommandContext& command);         // Tm eight mask colours
void glyph_top_command(const CommandContext& command);    // Tv row

// Group S: the display and the pace of the show.
void blank_command(const CommandContext& command);  // Sb on or off
void wait_command(const CommandContext& command);   // Sw hundredths of a second

}  // namespace mode13
