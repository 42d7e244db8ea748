#pragma once

// The script's command vocabulary, written once. Each group has its letter and its commands; each
// command its letter, the operation that carries it out, the parameters it reads in their order
// (name, width, the values in which the setting it addresses means something, what the value
// names) and what it does. The command processor dispatches through the letter strings and
// operation lists derived from these rows; the script check and the README's table of commands
// read the rows themselves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "content/show_content.hpp"
#include "script/command_context.hpp"
#include "script/commands.hpp"
#include "scroller/band.hpp"

namespace mode13 {

using CommandOperation = void (*)(const CommandContext&);

// The top of a range that sets no upper limit: a parameter's value is at most 9999, a 16-bit
// field's at most 65535.
inline constexpr std::uint16_t kAnyValue = 0xFFFF;

// What a parameter's value names: a new value for a setting, or an entry of one of the show's
// tables, or a setting whose meaning depends on another. A check tells from it what the command
// does with a value outside the parameter's range.
enum class ParamNames : std::uint8_t {
  setting,            // the new value of a setting, stored as the command takes it
  cycle_slot,         // a slot of cycle_slots
  dac_entry,          // an entry of the DAC, the first of those written
  dac_count,          // how many DAC entries from the one that the parameter before names
  dac_component,      // a colour component of a DAC entry
  font,               // an entry of the font table
  speed_step,         // an entry of kSpeedOfTs
  ramp_pattern,       // a ramp pattern, and with it a ramp size
  lower_turning_row,  // band_bottom
  clip_column,        // clip_left or clip_right: the two must leave columns between them
  glyph_row,          // glyph_top: a row of the glyph cell, where glyph_height rows must fit
};

struct ParamInfo {
  std::string_view name;   // empty: no such parameter
  std::uint8_t bits = 16;  // 8: the command keeps the value's low 8 bits; 16: the whole value
  // The values, as the command takes them, in which the setting means something; outside them
  // the command does what its operation's comment says.
  std::uint16_t lowest = 0;
  std::uint16_t highest = kAnyValue;
  ParamNames names = ParamNames::setting;
};

struct CommandInfo {
  char letter;  // 0 for the command of group M, which has no command letter
  CommandOperation operation;
  // In the order read. When the command reads more than are named, the last one named stands
  // for every further one (Tg's colours, Tm's eight mask colours).
  std::array<ParamInfo, 5> params;
  std::uint8_t reads;            // how many parameters it reads
  bool plus_ramp_size = false;   // and then as many more as ramp_sizes[first parameter] (Tg)
  bool selects_font = false;     // select_font follows, which sets glyph_top again
  std::string_view limits = {};  // a limit between values, beyond each parameter's own range
  std::string_view does;

  // The parameter read i-th (from 0): past the named ones, the last one named.
  constexpr const ParamInfo& param(std::size_t i) const {
    std::size_t at = i < params.size() ? i : params.size() - 1;
    while (at > 0 && params[at].name.empty()) --at;
    return params[at];
  }
};

struct GroupInfo {
  char letter;
  std::span<const CommandInfo> commands;
  std::string_view acts_on;
};

namespace command_rows {

constexpr ParamInfo kSlot = {"slot", 16, 0, kCycleSlotCount - 1, ParamNames::cycle_slot};
constexpr ParamInfo kPattern = {"pattern", 16, 0, kRampPatternCount - 1, ParamNames::ramp_pattern};
constexpr std::uint16_t kHighestTs = kSpeedOfTs.size() - 1;

inline constexpr CommandInfo kCycle[] = {
    {.letter = 'c',
     .operation = cycle_slot_command,
     .params = {{kSlot, {"first", 8}, {"last", 8}, {"mode", 8}, {"delay", 8}}},
     .reads = 5,
     .does = "slot `slot` gets `first`, `last`, `mode` and `delay`, each as soon as it is read"},
    {.letter = 's',
     .operation = cycle_delay_command,
     .params = {{kSlot, {"delay", 8}}},
     .reads = 2,
     .does = "the slot's delay: frames from one rotation step to the next (signed)"},
    {.letter = 'd',
     .operation = cycle_mode_command,
     .params = {{kSlot, {"mode", 8}}},
     .reads = 2,
     .does = "the slot's mode: 1 rotates toward the lower index, 2 is off, any other value rotates "
             "toward the higher index"},
    {.letter = 'f',
     .operation = cycle_first_command,
     .params = {{kSlot, {"first", 8}}},
     .reads = 2,
     .does = "the first DAC entry of the slot's range"},
    {.letter = 'l',
     .operation = cycle_last_command,
     .params = {{kSlot, {"last", 8}}},
     .reads = 2,
     .does = "the last DAC entry of the slot's range"},
};

inline constexpr CommandInfo kMusic[] = {
    {.letter = 0,
     .operation = music_command,
     .params = {{{"value", 8}}},
     .reads = 1,
     .does =
         "2 silences the speaker and starts the tune again from its first note; any other value "
         "switches it: 0 silent, any other value playing"},
};

inline constexpr CommandInfo kDac[] = {
    {.letter = 'c',
     .operation = dac_entry_command,
     .params = {{{"index", 8, 0, kPaletteEntries - 1, ParamNames::dac_entry},
                 {"red", 8, 0, kHighestDacComponent, ParamNames::dac_component},
                 {"green", 8, 0, kHighestDacComponent, ParamNames::dac_component},
                 {"blue", 8, 0, kHighestDacComponent, ParamNames::dac_component}}},
     .reads = 4,
     .does = "one DAC entry"},
    {.letter = 'r',
     .operation = palette_restore_command,
     .params = {{{"first", 16, 0, kPaletteEntries - 1, ParamNames::dac_entry},
                 {"count", 16, 1, kPaletteEntries, ParamNames::dac_count}}},
     .reads = 2,
     .limits = "first + count at most 256",
     .does = "`count` DAC entries from `first` on, again from the picture's palette"},
};

inline constexpr CommandInfo kText[] = {
    {.letter = 'f',
     .operation = font_command,
     .params = {{{"font", 8, 0, kHighestFont, ParamNames::font}}},
     .reads = 1,
     .selects_font = true,
     .limits = "a custom font (rom_selector 0) only 3–7",
     .does = "the font number; the font is selected again"},
    {.letter = 'd',
     .operation = height_command,
     .params = {{{"height", 8}}},
     .reads = 1,
     .selects_font = true,
     .does = "double height when not 0; the font is selected again"},
    {.letter = 's',
     .operation = speed_command,
     .params = {{{"speed", 16, 0, kHighestTs, ParamNames::speed_step}}},
     .reads = 1,
     .selects_font = true,
     .does = "2, 4, 8 or 8 pixels a frame for 0–3; the font is selected again"},
    {.letter = 'c',
     .operation = colour_command,
     .params = {{{"colour", 8}}},
     .reads = 1,
     .does = "every glyph pixel this colour (0 is transparent)"},
    {.letter = 'i',
     .operation = ramp_command,
     .params = {{kPattern, {"start", 8}}},
     .reads = 2,
     .does =
         "ramp positions 0 to ramp_sizes[`pattern`] become `start`, `start` + 1, … (mod 256); the "
         "glyph colours follow them through the pattern"},
    {.letter = 'g',
     .operation = ramp_colours_command,
     .params = {{kPattern, {"colour", 8}}},
     .reads = 1,
     .plus_ramp_size = true,
     .does = "ramp positions 0 to ramp_sizes[`pattern`] − 1 become the colours given; the glyph "
             "colours "
             "follow them through the pattern"},
    {.letter = 'w',
     .operation = motion_command,
     .params = {{{"motion", 8}}},
     .reads = 1,
     .does =
         "0 moving down, 4 standing still, 3 reverses the direction, any other value moving up"},
    {.letter = 'l',
     .operation = clip_left_command,
     .params = {{{"column", 16, 0, kScreenWidth - 1, ParamNames::clip_column}}},
     .reads = 1,
     .limits = "clip_left less than clip_right",
     .does = "the first screen column that shows text"},
    {.letter = 'r',
     .operation = clip_right_command,
     .params = {{{"column", 16, 1, kScreenWidth, ParamNames::clip_column}}},
     .reads = 1,
     .limits = "clip_left less than clip_right",
     .does = "the first column right of the text"},
    {.letter = 't',
     .operation = band_top_command,
     .params = {{{"row", 16}}},
     .reads = 1,
     .does = "the band's upper turning row"},
    {.letter = 'b',
     .operation = band_bottom_command,
     .params = {{{"row", 16, 0, kLowestBandBottom, ParamNames::lower_turning_row}}},
     .reads = 1,
     .does = "the band's lower turning row"},
    {.letter = 'm',
     .operation = mask_command,
     .params = {{{"mask colour", 16}}},
     .reads = 8,
     .does = "the eight picture colours the text never covers; above 255 none"},
    {.letter = 'v',
     .operation = glyph_top_command,
     .params = {{{"row", 16, 0, kGlyphCellRows - 1, ParamNames::glyph_row}}},
     .reads = 1,
     .limits = "glyph_top + glyph_height at most 32",
     .does = "the glyphs' first row in the 32-row cell, until the next `Tf`, `Td` or `Ts`"},
};

inline constexpr CommandInfo kScreen[] = {
    {.letter = 'b',
     .operation = blank_command,
     .params = {{{"value", 8}}},
     .reads = 1,
     .does = "0 blanks the display, any other value shows it again"},
    {.letter = 'w',
     .operation = wait_command,
     .params = {{{"hundredths", 16}}},
     .reads = 1,
     .does = "holds the whole show that long, counted in timer ticks; the tune plays on"},
};

}  // namespace command_rows

inline constexpr std::array<GroupInfo, 5> kCommandVocabulary = {{
    {'C', command_rows::kCycle, "the palette-cycling slots"},
    {'M', command_rows::kMusic, "the tune"},
    {'P', command_rows::kDac, "entries of the DAC"},
    {'T', command_rows::kText, "the text and the band"},
    {'S', command_rows::kScreen, "the display and the pace of the show"},
}};
inline constexpr std::size_t kCommandGroupCount = kCommandVocabulary.size();

// The command's name as a script writes it: "Tf", or "M" for the command of group M.
constexpr std::array<char, 3> command_letters(std::size_t group, std::size_t command) {
  const GroupInfo& g = kCommandVocabulary[group];
  return {g.letter, g.commands[command].letter, 0};
}

// What the command processor dispatches through, derived from the rows above: the group letters
// and each group's command letters as zero-ended strings, and the operations in the same order.

struct CommandGroup {
  // The group's zero-ended command letters; null for group M, which has no command letter and
  // one operation.
  const char* letters;
  std::span<const CommandOperation> operations;  // operation i carries out letter i
};

namespace command_rows {

template <std::size_t N>
constexpr std::array<char, N + 1> letters_of(const CommandInfo (&rows)[N]) {
  std::array<char, N + 1> letters{};
  for (std::size_t i = 0; i < N; ++i) letters[i] = rows[i].letter;
  return letters;
}

template <std::size_t N>
constexpr std::array<CommandOperation, N> operations_of(const CommandInfo (&rows)[N]) {
  std::array<CommandOperation, N> operations{};
  for (std::size_t i = 0; i < N; ++i) operations[i] = rows[i].operation;
  return operations;
}

inline constexpr auto kCycleLetters = letters_of(kCycle);
inline constexpr auto kDacLetters = letters_of(kDac);
inline constexpr auto kTextLetters = letters_of(kText);
inline constexpr auto kScreenLetters = letters_of(kScreen);
inline constexpr auto kCycleOperations = operations_of(kCycle);
inline constexpr auto kMusicOperations = operations_of(kMusic);
inline constexpr auto kDacOperations = operations_of(kDac);
inline constexpr auto kTextOperations = operations_of(kText);
inline constexpr auto kScreenOperations = operations_of(kScreen);

constexpr std::array<char, kCommandGroupCount + 1> group_letters() {
  std::array<char, kCommandGroupCount + 1> letters{};
  for (std::size_t i = 0; i < kCommandGroupCount; ++i) letters[i] = kCommandVocabulary[i].letter;
  return letters;
}
inline constexpr auto kGroupLetterString = group_letters();

}  // namespace command_rows

// "CMPTS", zero-ended; group i of kCommandGroups belongs to letter i.
inline constexpr const char* kGroupLetters = command_rows::kGroupLetterString.data();

inline constexpr std::array<CommandGroup, kCommandGroupCount> kCommandGroups = {{
    {command_rows::kCycleLetters.data(), command_rows::kCycleOperations},
    {nullptr, command_rows::kMusicOperations},
    {command_rows::kDacLetters.data(), command_rows::kDacOperations},
    {command_rows::kTextLetters.data(), command_rows::kTextOperations},
    {command_rows::kScreenLetters.data(), command_rows::kScreenOperations},
}};

namespace command_rows {

// Each dispatch group holds its rows' letters and operations in their order. Group M's null
// letters are not compared here: the sanitizer builds let no constant expression compare an
// address with null.
constexpr bool dispatch_follows_rows() {
  for (std::size_t g = 0; g < kCommandGroupCount; ++g) {
    const auto rows = kCommandVocabulary[g].commands;
    if (kCommandGroups[g].operations.size() != rows.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (kCommandGroups[g].operations[i] != rows[i].operation) return false;
      const bool lettered = rows[0].letter != 0;
      if (lettered && kCommandGroups[g].letters[i] != rows[i].letter) return false;
      if (!lettered && rows.size() != 1) return false;
    }
  }
  return true;
}
static_assert(dispatch_follows_rows());

}  // namespace command_rows

}  // namespace mode13
