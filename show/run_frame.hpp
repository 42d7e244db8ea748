#pragma once

#include "show/show.hpp"

namespace mode13 {

// One frame of the show without the keyboard poll: cycling step, scroller step, band movement,
// composition and copy of the band, in this order. The main loop runs it, and so does the fade to
// black between its steps.
void run_frame(Show& show);

// Scrolls the text left by scroll_speed pixels; whenever 8 pixels have gone by since the last
// character, first takes the next character from the script, after the commands that stand
// before it, and appends its glyph column at the ScrollArea's right edge.
void scroller_step(Show& show);

}  // namespace mode13
