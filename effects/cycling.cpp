#include "effects/cycling.hpp"

#include <array>

namespace mode13 {

namespace {

// One DAC entry: red, green, blue.
using Colour = std::array<std::uint8_t, 3>;

// Entries a rotation moves besides its saved one: (last - first) mod 256, and 256 when first
// equals last. The range is the n + 1 entries first, first + 1, ..., first + n (mod 256); with
// first equal to last that visits `first` twice, and the entry-by-entry order below decides what
// happens there: `first` keeps its colour and the other 255 entries rotate among themselves.
unsigned rotation_length(std::uint8_t first, std::uint8_t last) {
  const unsigned n = static_cast<std::uint8_t>(last - first);
  return n == 0 ? 256 : n;
}

// One entry's colour to another, read and written through single-entry transfers, so that every
// read sees what the previous move has just written. The tick handler never touches the DAC, and
// on the software PC it runs only between two transfers, so each transfer stays whole.
void move_entry(VideoAdapter& video, std::uint8_t from, std::uint8_t to) {
  Colour c;
  video.dac_read(from, 1, c);
  video.dac_write(to, 1, c);
}

}  // namespace

void cycle_palette_step(Show& show) {
  show.video->wait_retrace();
  CycleTable& slots = show.content.cycle_slots;
  for (int i = 0; i < kCycleSlotCount; ++i) {
    const std::uint8_t mode = slots.mode[i];
    if (mode == kCycleOff) continue;  // the counter keeps its value
    slots.counter[i] = static_cast<std::uint8_t>(slots.counter[i] + 1);
    // Both compared as signed bytes: a delay of 128-255 is negative and lets the slot rotate on
    // every step; a counter of 128-255 counts up through the negative values first.
    if (static_cast<std::int8_t>(slots.counter[i]) < slots.delay[i]) continue;
    slots.counter[i] = 0;
    if (mode == kCycleTowardLower) {
      rotate_toward_lower(show, i);
    } else {
      rotate_toward_higher(show, i);
    }
  }
}

void rotate_toward_lower(Show& show, int slot) {
  VideoAdapter& video = *show.video;
  const std::uint8_t first = show.content.cycle_slots.first[slot];
  const std::uint8_t last = show.content.cycle_slots.last[slot];
  const unsigned n = rotation_length(first, last);
  Colour saved;
  video.dac_read(first, 1, saved);
  for (unsigned j = 1; j <= n; ++j)
    move_entry(video, static_cast<std::uint8_t>(first + j),
               static_cast<std::uint8_t>(first + j - 1));
  video.dac_write(last, 1, saved);
}

void rotate_toward_higher(Show& show, int slot) {
  VideoAdapter& video = *show.video;
  const std::uint8_t first = show.content.cycle_slots.first[slot];
  const std::uint8_t last = show.content.cycle_slots.last[slot];
  const unsigned n = rotation_length(first, last);
  Colour saved;
  video.dac_read(last, 1, saved);
  for (unsigned j = 1; j <= n; ++j)
    move_entry(video, static_cast<std::uint8_t>(last - j), static_cast<std::uint8_t>(last - j + 1));
  video.dac_write(first, 1, saved);
}

}  // namespace mode13
