#pragma once

#include "content/show_content.hpp"
#include "effects/effect_context.hpp"
#include "effects/work_palette.hpp"
#include "machine/video_adapter.hpp"

namespace mode13 {

// One step of all 256 DAC entries toward `target`: the DAC is read into the work palette, every
// component that differs from its target is raised by one, and after the retrace the work
// palette is written back whole.
void fade_up_step(WorkPalette& work, const Palette& target, VideoAdapter& video);

// One step of all 256 DAC entries toward black: every component that is not 0 is lowered by one.
void fade_down_step(WorkPalette& work, VideoAdapter& video);

// Picture effect 9: the DAC turns black, the whole picture is copied under it, then 64 steps up
// toward picture.palette. No cycling and no frames run meanwhile.
void fade_in_from_black(const EffectContext& effect);

// Picture effect 10: 64 steps down with one frame of the show (the context's frame step) between
// any two (63 frames); the picture is not copied. Its frames need the scroller's font, so it
// serves as a closing effect.
void fade_out_while_running(const EffectContext& effect);

}  // namespace mode13
