#include "show/run_frame.hpp"

#include "effects/cycling.hpp"
#include "script/command_processor.hpp"
#include "scroller/band.hpp"
#include "scroller/scroll_area.hpp"

namespace mode13 {

namespace {

// The next character of the script, after the commands that stand before it. The end marker
// shows as one blank column, and the script starts again.
std::uint8_t next_shown_char(Show& show) {
  const ScriptChar shown = process_commands(
      show.command_context(), next_script_char(show.script_reader, show.content.script));
  if (!shown.end) return shown.c;
  rewind_script(show.script_reader);
  return ' ';
}

}  // namespace

void run_frame(Show& show) {
  cycle_palette_step(show.content.cycle_slots, *show.video);
  scroller_step(show);
  move_band(show.content.band);
  compose_and_blit(show.scroller, show.content, *show.video);
}

void scroller_step(Show& show) {
  if (character_due(show.scroller))
    enter_character(show.scroller, show.content, next_shown_char(show));
  // The speed is read after the commands, so a new speed already moves the new character.
  scroll_text(show.scroller, show.content.scroll_speed);
}

}  // namespace mode13
