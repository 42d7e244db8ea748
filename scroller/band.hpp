#pragma once

#include "content/show.hpp"

namespace mode13 {

// The three band operations of every frame, in this order.
void scroller_step(Show& show);
void move_band(Show& show);
void compose_and_blit(Show& show);

}  // namespace mode13
