#pragma once

// The files the DOS player's test variant writes (probe_pc.hpp), as the variant and the tests on
// the host read them. Little-endian, as both the DOS machine and the host are.

#include <cstdint>

namespace mode13::dos {

// One line of SPEAKER.LOG, 8 bytes little-endian.
struct SpeakerEvent {
  enum Kind : std::uint8_t {
    set_divisor = 1,
    on = 2,
    off = 3,
    handler_installed = 4,
    handler_restored = 5
  };
  std::uint32_t ticks;        // the BIOS tick count (0040:006Ch) at the change
  std::uint8_t kind;          // a Kind
  std::uint8_t from_handler;  // 1 when the tick handler made the change
  std::uint16_t divisor;      // for set_divisor: the count programmed
};
static_assert(sizeof(SpeakerEvent) == 8);

// STATS.BIN, 32-bit words little-endian: the main loop's pace in reads of port 3DAh. A frame of
// the main loop waits for the retrace twice: in its cycling step, after the previous frame's band
// copy and keyboard poll, and before its own band copy, after the cycling, the scroller step and
// the composition. The polls of a wait are what the work before it left of its refresh.
struct PaceStats {
  std::uint32_t idle_refresh_polls;  // reads of 3DAh in one refresh with nothing else to do
  std::uint32_t frames;              // frames measured, from the second on
  std::uint32_t ticks;               // BIOS ticks from the end of the first to the last
  std::uint32_t total_spare_polls;   // both waits of every frame measured
  std::uint32_t fewest_spare_polls;  // both waits of the busiest frame
  std::uint32_t busiest_frame;
  std::uint32_t fewest_before_copy;  // the band copy's wait alone
  std::uint32_t frame_of_fewest_before_copy;
  std::uint32_t fewest_before_cycling;  // the cycling step's wait alone
  std::uint32_t frame_of_fewest_before_cycling;
  // The frames measured right after another measured frame, and the BIOS ticks from each one's
  // predecessor to it: the main loop's own pace, without the pauses between its runs.
  std::uint32_t chained_frames;
  std::uint32_t chained_ticks;
};

}  // namespace mode13::dos
