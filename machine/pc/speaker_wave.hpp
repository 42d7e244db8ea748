#pragma once

// The speaker's input as the PC/AT wires it: timer channel 2 counting in mode 3 (square wave),
// its output OUT2 ANDed with port 61h bit 1 in front of the speaker driver.
//
// The channel counts the 1193180 Hz timer clock. Clock c ticks at c / 1193180 s of show time.
//
// - Mode 3 with count N (0 counts 65536): OUT2 is high for (N + 1) / 2 clocks and low for N / 2
//   clocks, so an odd count gives the longer half high, as on the 8254. A count of 1, which the
//   8254 does not allow in mode 3, acts as 2 here (one clock high, one low).
// - A new count takes effect when the current half period ends: each reload of the counter, at
//   the clock where OUT2 flips, takes the count written last before that clock.
// - Port 61h bit 0 is the channel's GATE. While it is 0 the counter stands still and OUT2 is held
//   high. When it rises the counter reloads at the next clock and starts a new high half.
// - Port 61h bit 1 connects OUT2 to the speaker. The cone is pushed out (level 1) while OUT2 and
//   bit 1 are both high, and rests (level 0) otherwise. So for the speaker cone:
//     bits 1 and 0 = 11: the square wave of 1193180 / N Hz (what speaker_on sets);
//                    00: at rest (speaker_off);
//                    10: held out by the high OUT2 of a stopped channel (a click, then silence);
//                    01: at rest while the channel counts on unheard; setting bit 1 later joins
//                        the square wave in the phase it has reached.
// - Port 61h changes act at their own instant; the counter acts on clocks only. A flip at the
//   same instant as a change comes before it.

#include <cstdint>

#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/timing.hpp"

namespace mode13::pc {

// The last timer clock at or before show time t.
constexpr std::uint64_t pit_clock_at_or_before(Nanos t) {
  return scale(t, kTimerInputHz / 10, kNanosPerSecond / 10);
}

class SpeakerWave {
 public:
  // The speaker's input now: 0 at rest, 1 pushed out.
  int level() const { return (data_ && out_) ? 1 : 0; }

  // True while the counter runs, so that OUT2 flips at next_flip_clock().
  bool counting() const { return gate_; }
  std::uint64_t next_flip_clock() const { return next_flip_; }

  // True when the counter's next flip comes before `change` (counting, and at or before the
  // change's instant).
  bool flips_before(const SpeakerChange& change) const {
    return gate_ && next_flip_ <= pit_clock_at_or_before(change.t);
  }

  // Applies the change at its instant; gives the step of the speaker's level then (-1, 0 or +1).
  int apply(const SpeakerChange& change);

  // OUT2 flips at next_flip_clock() and the counter reloads; gives the step of the level.
  // Only while counting().
  int flip();

 private:
  std::uint32_t half_clocks(bool high) const;

  std::uint32_t count_ = 65536;  // the count register; written 0 counts 65536
  bool gate_ = false;
  bool data_ = false;
  bool out_ = true;  // OUT2, held high while the gate is low
  std::uint64_t next_flip_ = 0;
};

}  // namespace mode13::pc
