#pragma once

#include "content/show.hpp"

namespace mode13 {

// The player's note count becomes the song's note_count. Nothing else changes.
void prepare_tune(Show& show);

// One timer tick of the tune.
void on_tick(Show& show);

}  // namespace mode13
