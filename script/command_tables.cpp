/*
 * Pairs script letters with the functions that carry them out, by position alone. process_commands
 * finds the group letter's position in kGroupLetters; run_command takes the entry of
 * kCommandGroups at that position, and the second letter's position there picks the operation.
 */
#include "script/command_tables.hpp"

#include <iterator>

#include "script/commands.hpp"

namespace mode13 {

namespace {

// Letters are compared as exact byte values: capitals name groups, small letters commands.

constexpr char kCycleLetters[] = "csdfl";
constexpr CommandOperation kCycleCommands[] = {cycle_slot_command, cycle_delay_command,
                                               cycle_mode_command, cycle_first_command,
                                               cycle_last_command};

// Has no letter string: on null letters run_command goes straight to operation 0.
constexpr CommandOperation kMusicCommands[] = {music_command};

constexpr char kDacLetters[] = "cr";
constexpr CommandOperation kDacCommands[] = {dac_entry_command, palette_restore_command};

constexpr char kTextLetters[] = "fdscigwlrtbmv";
// Tg: 'g' is at position 5, as is ramp_colours_command; a new letter and its operation need the
// same position.
constexpr CommandOperation kTextCommands[] = {
    font_command,         height_command, speed_command,     colour_command,     ramp_command,
    ramp_colours_command, motion_command, clip_left_command, clip_right_command, band_top_command,
    band_bottom_command,  mask_command,   glyph_top_command};

constexpr char kScreenLetters[] = "bw";
constexpr CommandOperation kScreenCommands[] = {blank_command, wait_command};

// The minus one leaves out the string's closing zero: "csdfl" takes 6 characters for 5 operations.
// Only the counts are compared, so swapped entries still compile.
static_assert(std::size(kCycleCommands) == std::size(kCycleLetters) - 1);
static_assert(std::size(kDacCommands) == std::size(kDacLetters) - 1);
static_assert(std::size(kTextCommands) == std::size(kTextLetters) - 1);
static_assert(std::size(kScreenCommands) == std::size(kScreenLetters) - 1);

}  // namespace

constexpr char kGroupLetters[] = "CMPTS";
static_assert(std::size(kGroupLetters) - 1 == kCommandGroupCount);

// Keeps the order of kGroupLetters: 'P' is at position 2, as are the DAC commands.
constexpr std::array<CommandGroup, kCommandGroupCount> kCommandGroups = {{
    {kCycleLetters, kCycleCommands},
    {nullptr, kMusicCommands},
    {kDacLetters, kDacCommands},
    {kTextLetters, kTextCommands},
    {kScreenLetters, kScreenCommands},
}};

}  // namespace mode13
