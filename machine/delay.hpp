#pragma once

// A wait counted in timer ticks. It is no effect of its own: the opening slides pause with it and
// the script's pause command holds the show with it, so it stands beside the interface it waits on.

#include <cstdint>

#include "machine/machine_services.hpp"

namespace mode13 {

// Waits n hundredths of a second, counted in timer ticks: (min(n + 6, 65535) x 182) / 1000 ticks,
// at least one. The tick count is read once; then the wait lasts until it has changed that many
// times, the first change counting even if it comes at once.
void delay_hundredths(MachineServices& pc, std::uint16_t n);

}  // namespace mode13
