// Sb and Sw: the display and the pace of the show.

#include "machine/delay.hpp"
#include "script/command_params.hpp"
#include "script/commands.hpp"

namespace mode13 {

void blank_command(const CommandContext& command) {
  if (read_byte_param(command) == 0) {
    command.video->screen_off();
  } else {
    command.video->screen_on();
  }
}

// The wait runs inside the scroller step, so no frame is run until it is over: the picture, the
// band, the cycling and the keyboard poll stand still, while the tick handler, and with it the
// tune, goes on. Sw 0 still waits for the next change of the tick count.
void wait_command(const CommandContext& command) {
  delay_hundredths(*command.services, read_param(command));
}

}  // namespace mode13
