#pragma once

// The tune player: the song's notes on the PC speaker, one step at every timer tick.

#include <cstdint>

#include "content/show_content.hpp"
#include "machine/machine_services.hpp"

namespace mode13 {

// The player's place in the song and its tick counters.
struct TunePlayer {
  std::uint16_t note_count = 0;
  std::uint16_t note_index = 0xFFFF;  // before the first note
  std::uint16_t tick_counter = 0;
  std::uint16_t off_tick = 0;
  std::uint16_t next_tick = 0;
};

// The player's note count becomes the song's note_count. Nothing else changes.
void prepare_tune(TunePlayer& tune, const Song& song);

// One timer tick of the tune: while music_on is set, counts the ticks of the current record,
// silences the speaker when its sounding part is over and starts the next record when its whole
// time is over; after the last record comes record 0. Never waits and allocates nothing.
void on_tick(TunePlayer& tune, const ShowContent& content, MachineServices& pc);

// Moves to the next NoteRecord and starts it: a note programs the speaker and switches it on, a
// rest switches it off. Called by on_tick only.
void next_note(TunePlayer& tune, const Song& song, MachineServices& pc);

}  // namespace mode13
