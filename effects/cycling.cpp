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

// Both rotations: the colour at `from` is saved, then for j = 1 to n the entry from + j x step
// goes to from + (j - 1) x step (mod 256), and the saved colour goes to `to`, the other end of the
// range. Toward the lower index `from` is first and the step +1; toward the higher, `from` is
// last and the step -1.
void rotate_range(VideoAdapter& video, std::uint8_t from, int step, std::uint8_t to) {
  const unsigned n = step > 0 ? rotation_length(from, to) : rotation_length(to, from);
  Colour saved;
  video.dac_read(from, 1, saved);
  for (unsigned j = 1; j <= n; ++j) {
    const int at = from + static_cast<int>(j) * step;
    move_entry(video, static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at - step));
  }
  video.dac_write(to, 1, saved);
}

}  // namespace

void cycle_palette_step(CycleTable& slots, VideoAdapter& video) {
  video.wait_retrace();
  for (int i = 0; i < kCycleSlotCount; ++i) {
    const std::uint8_t mode = slots.mode[i];
    if (mode == kCycleOff) continue;  // the counter keeps its value
    slots.counter[i] = static_cast<std::uint8_t>(slots.counter[i] + 1);
    // Both compared as signed bytes: a delay of 128-255 is negative and lets the slot rotate on
    // every step; a counter of 128-255 counts up through the negative values first.
    if (static_cast<std::int8_t>(slots.counter[i]) < slots.delay[i]) continue;
    slots.counter[i] = 0;
    if (mode == kCycleTowardLower) {
      rotate_toward_lower(slots, video, i);
    } else {
      rotate_toward_higher(slots, video, i);
    }
  }
}

void rotate_toward_lower(const CycleTable& slots, VideoAdapter& video, int slot) {
  rotate_range(video, slots.first[slot], +1, slots.last[slot]);
}

void rotate_toward_higher(const CycleTable& slots, VideoAdapter& video, int slot) {
  rotate_range(video, slots.last[slot], -1, slots.first[slot]);
}

}  // namespace mode13
