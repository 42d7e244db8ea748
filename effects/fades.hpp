#pragma once

#include "show/show.hpp"

namespace mode13 {

// One step of all 256 DAC entries toward picture.palette: the DAC is read into the work palette,
// every component that differs from its target is raised by one, and after the retrace the work
// palette is written back whole.
void fade_up_step(Show& show);

// One step of all 256 DAC entries toward black: every component that is not 0 is lowered by one.
void fade_down_step(Show& show);

// Picture effect 9: the DAC turns black, the whole picture is copied under it, then 64 steps up.
// No cycling and no frames run meanwhile.
void fade_in_from_black(Show& show);

// Picture effect 10: 64 steps down with one frame of the show between any two (63 frames); the
// picture is not copied. Its frames need the scroller's font, so it serves as a closing effect.
void fade_out_while_running(Show& show);

}  // namespace mode13
