// Tf, Td, Ts and Tv: the font, the height, the speed and the glyph's top row. The first three
// write their field and let select_font derive the glyph source, glyph_height, glyph_top and the
// shift width again; since that puts glyph_top back to the centred row, a Tv must follow them.

#include <algorithm>
#include <iterator>

#include "script/command_params.hpp"
#include "script/commands.hpp"
#include "scroller/fonts.hpp"

namespace mode13 {

// The font number is stored as given. select_font takes a number above 7 modulo 8, and a font
// without glyphs (a zero selector for fonts 0-2) renders every character blank.
void font_command(const CommandContext& command) {
  command.content.font_number = read_byte_param(command);
  select_font(command.scroller, command.content, *command.video);
}

void height_command(const CommandContext& command) {
  command.content.double_height = read_byte_param(command);
  select_font(command.scroller, command.content, *command.video);
}

// A Ts value above 3 gives speed 8, as Ts 2 and 3 do: the formula would give speeds (10, 12, ...)
// that have no shift width and would stop the text where it stands.
void speed_command(const CommandContext& command) {
  constexpr std::uint16_t kLastTs = kSpeedOfTs.size() - 1;
  const std::uint16_t n = read_param(command);
  command.content.scroll_speed = kSpeedOfTs[std::min(n, kLastTs)];
  select_font(command.scroller, command.content, *command.video);
}

// Stored as given. A glyph that does not fit its cell (glyph_top + glyph_height above 32) is cut
// at the cell's bottom row when it is rendered; a glyph_top of 32 or more shows no glyph rows.
void glyph_top_command(const CommandContext& command) {
  command.content.glyph_top = read_param(command);
}

}  // namespace mode13
