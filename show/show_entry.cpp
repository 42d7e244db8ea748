#include "show/show_entry.hpp"

#include "effects/closing_message.hpp"
#include "effects/opening_effects.hpp"
#include "effects/picture_effects.hpp"
#include "music/tune_player.hpp"
#include "scroller/fonts.hpp"
#include "show/run_frame.hpp"

namespace mode13 {

namespace {

void tick(void* show) {
  Show& s = *static_cast<Show*>(show);
  on_tick(s.tune, s.content, *s.services);
}

}  // namespace

void set_picture_palette(Show& show) {
  show.video->dac_write(0, kPaletteEntries, show.content.picture.palette);
}

void run_show(Show& show) {
  VideoAdapter& video = *show.video;
  MachineServices& pc = *show.services;
  const ShowOptions& options = show.content.options;

  // Opening: the DOS text screen as found; the closing message becomes readable here, once.
  run_opening_effect(show, widen_selector(options.opening_effect));

  // Set-up. The tune is prepared before its handler can run.
  video.set_graphics_mode();
  prepare_tune(show.tune, show.content.song);
  show.saved_tick_handler = pc.install_tick_handler({&tick, &show});
  set_picture_palette(show);

  // Entry, then the scroller's font before the first frame.
  run_entry_effect(show, widen_selector(options.entry_effect));
  select_font(show.scroller, show.content, *show.video);

  // Running: one frame, then a look at the keyboard; the poll never waits.
  do {
    run_frame(show);
  } while (!pc.key_available());

  // Closing: exactly one keystroke is consumed.
  pc.read_key();
  clear_picture(show, widen_selector(options.closing_effect));
  run_picture_effect(show, widen_selector(options.closing_effect));

  // Shutdown: the handler goes before the speaker is silenced, so no tick can sound it again.
  pc.restore_tick_handler(show.saved_tick_handler);
  pc.speaker_off();
  video.set_text_mode();
  show_closing_message(show);
  pc.write_char('\r');
  pc.exit_process(0);
}

}  // namespace mode13
