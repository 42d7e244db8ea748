/*
 * Hands effects and script commands their working parts of one Show, with a callback that lets
 * effects run its frames between steps.
 */
#include "show/show.hpp"

#include "show/run_frame.hpp"

namespace mode13 {

namespace {

void frame_of(void* show) {
  run_frame(*static_cast<Show*>(show));
}

}  // namespace

EffectContext Show::effect_context() {
  return {content, work_palette, char_generator_image(), video, services, {&frame_of, this}};
}

CommandContext Show::command_context() {
  return {content, script_reader, scroller, tune, ramp_list(), video, services};
}

}  // namespace mode13
