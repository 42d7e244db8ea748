#pragma once

#include "show/show.hpp"

namespace mode13 {

// The three band operations of every frame, in this order.

// Scrolls the text left by scroll_speed pixels; whenever 8 pixels have gone by since the last
// character, first takes the next character from the script and appends its glyph column at the
// ScrollArea's right edge.
void scroller_step(Show& show);

// Moves the band one screen row up or down between its turning rows, or leaves it standing.
void move_band(Show& show);

// Lays the text over the picture rows under the band and copies the band's 34 rows to the screen
// as soon as a vertical retrace is in progress.
void compose_and_blit(Show& show);

}  // namespace mode13
