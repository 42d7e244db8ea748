/*
 * Takes one Show from the text screen to process exit through start-up, main loop, closing and
 * shutdown. The order matters: set-up saves the tick handler that shutdown puts back, and entry
 * selects the font that the first frame draws with. While the handler is installed, ticks work on
 * the same object as the frames.
 */
#include "show/show_entry.hpp"

#include "effects/closing_message.hpp"
#include "effects/opening_effects.hpp"
#include "effects/picture_effects.hpp"
#include "music/tune_player.hpp"
#include "scroller/fonts.hpp"
#include "show/run_frame.hpp"

namespace mode13 {

namespace {

// The context is the address given in run_set_up, so the Show must stay in place until
// run_shutdown.
void tick(void* context) {
  Show& show = *static_cast<Show*>(context);
  on_tick(show.tune, show.content, *show.services);
}

}  // namespace

void set_picture_palette(Show& show) {
  show.video->dac_write(0, kPaletteEntries, show.content.picture.palette);
}

void run_show(Show& show) {
  run_start_up(show);
  run_main_loop(show);
  run_closing(show);
  run_shutdown(show);
}

void run_opening(Show& show) {
  run_opening_effect(show.effect_context(), widen_selector(show.content.options.opening_effect));
}

void run_set_up(Show& show) {
  show.video->set_graphics_mode();
  prepare_tune(show.tune, show.content.song);
  show.saved_tick_handler = show.services->install_tick_handler({&tick, &show});
  set_picture_palette(show);
}

void run_entry(Show& show) {
  run_entry_effect(show.effect_context(), widen_selector(show.content.options.entry_effect));
  select_font(show.scroller, show.content, *show.video);
}

void run_start_up(Show& show) {
  run_opening(show);
  run_set_up(show);
  run_entry(show);
}

void run_main_loop(Show& show) {
  // The keyboard is tested after the frame, so one frame runs even if a key already waits.
  do {
    run_frame(show);
  } while (!show.services->key_available());
}

void run_closing(Show& show) {
  // Sign extension makes a stored 255 into -1, not 255.
  const std::int16_t effect = widen_selector(show.content.options.closing_effect);
  show.services->read_key();
  clear_picture(show.content.picture, effect);
  run_picture_effect(show.effect_context(), effect);
}

void run_shutdown(Show& show) {
  MachineServices& pc = *show.services;
  pc.restore_tick_handler(show.saved_tick_handler);
  pc.speaker_off();
  show.video->set_text_mode();
  show_closing_message(show.content.closing_message, *show.video);
  pc.write_char('\r');
  pc.exit_process(0);
}

}  // namespace mode13
