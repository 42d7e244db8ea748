#pragma once

#include "content/show.hpp"

namespace mode13 {

// The player's note count becomes the song's note_count. Nothing else changes.
void prepare_tune(Show& show);

// One timer tick of the tune: while music_on is set, counts the ticks of the current record,
// silences the speaker when its sounding part is over and starts the next record when its whole
// time is over; after the last record comes record 0. Never waits and allocates nothing.
void on_tick(Show& show);

// Moves to the next NoteRecord and starts it: a note programs the speaker and switches it on, a
// rest switches it off. Called by on_tick only.
void next_note(Show& show);

}  // namespace mode13
