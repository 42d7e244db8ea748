#pragma once

// The script's commands, one operation each; command_tables.hpp gives each one's letters, its
// parameters and what it does. An operation is entered when the next character to be read is the
// first character of its first parameter; it reads its parameters with read_param, in the order
// they stand, carries out its effect and returns without reading anything else.

#include <array>
#include <cstdint>

#include "script/command_context.hpp"

namespace mode13 {

// Group C: the palette-cycling slots (cycle_commands.cpp).
void cycle_slot_command(const CommandContext& command);
void cycle_delay_command(const CommandContext& command);
void cycle_mode_command(const CommandContext& command);
void cycle_first_command(const CommandContext& command);
void cycle_last_command(const CommandContext& command);

// Group M: the tune (music_command.cpp).
void music_command(const CommandContext& command);

// Group P: entries of the DAC (palette_commands.cpp).
void dac_entry_command(const CommandContext& command);
void palette_restore_command(const CommandContext& command);

// Group T: the text and the band (font_commands.cpp, colour_commands.cpp, band_commands.cpp).
void font_command(const CommandContext& command);
void height_command(const CommandContext& command);
void speed_command(const CommandContext& command);
void colour_command(const CommandContext& command);
void ramp_command(const CommandContext& command);
void ramp_colours_command(const CommandContext& command);
void motion_command(const CommandContext& command);
void clip_left_command(const CommandContext& command);
void clip_right_command(const CommandContext& command);
void band_top_command(const CommandContext& command);
void band_bottom_command(const CommandContext& command);
void mask_command(const CommandContext& command);
void glyph_top_command(const CommandContext& command);

// The scroll_speed of Ts 0-3: 2 x (n + 1), with 6 replaced by 8, since only speeds 2, 4 and 8
// have a shift width.
inline constexpr std::array<std::uint16_t, 4> kSpeedOfTs = {2, 4, 8, 8};

// Group S: the display and the pace of the show (screen_commands.cpp).
void blank_command(const CommandContext& command);
void wait_command(const CommandContext& command);

}  // namespace mode13
