#pragma once

#include "content/show.hpp"

namespace mode13 {

// Waits for the retrace, then gives each of the 16 cycling slots one step.
void cycle_palette_step(Show& show);

}  // namespace mode13
