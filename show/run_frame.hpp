#pragma once

#include "show/show.hpp"

namespace mode13 {

// One frame of the show without the keyboard poll: cycling step, scroller step, band movement,
// composition and copy of the band, in this order. The main loop runs it, and so does the fade to
// black between its steps.
void run_frame(Show& show);

}  // namespace mode13
