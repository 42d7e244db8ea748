#pragma once

#include "content/show_content.hpp"
#include "machine/video_adapter.hpp"

namespace mode13 {

// Waits for the retrace, then gives each of the 16 cycling slots one step, slot 0 first: a slot
// that is on counts the step and rotates its range when its counter has reached its delay.
void cycle_palette_step(CycleTable& slots, VideoAdapter& video);

// Moves the colours of the slot's DAC range (first upward to last, wrapping from 255 to 0) one
// index down; the colour at first goes to last. slot is 0-15.
void rotate_toward_lower(const CycleTable& slots, VideoAdapter& video, int slot);

// Moves the colours of the slot's DAC range one index up; the colour at last goes to first.
void rotate_toward_higher(const CycleTable& slots, VideoAdapter& video, int slot);

}  // namespace mode13
