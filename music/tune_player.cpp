#include "music/tune_player.hpp"

namespace mode13 {

void prepare_tune(Show& show) {
  show.tune.note_count = song_note_count(show.content.song);
}

// TEMPORARY stand-in until the tune player is built: a tick does nothing.
void on_tick(Show& show) {
  (void)show;
}

}  // namespace mode13
