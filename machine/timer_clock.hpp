#pragma once

// The clock of the PC's 8253/8254 timer, the same on every PC: its channels count 1193180 clocks
// a second. Channel 0 raises the BIOS tick, channel 2 makes the speaker's tone. The show, the
// software PC, the real PC under DOS and the tunes' authoring all count with these.

#include <cstdint>

namespace mode13 {

// The timer's input clock.
inline constexpr std::uint32_t kTimerInputHz = 1'193'180;

// Channel 0 counts 65536 clocks from one BIOS tick to the next: 18.2065 ticks a second.
inline constexpr std::uint32_t kTimerClocksPerTick = 65536;

}  // namespace mode13
