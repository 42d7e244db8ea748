#pragma once

#include <cstdint>

#include "content/show.hpp"

namespace mode13 {

// Waits n hundredths of a second, counted in timer ticks: (min(n + 6, 65535) x 182) / 1000 ticks,
// at least one. The tick count is read once; then the wait lasts until it has changed that many
// times, the first change counting even if it comes at once.
void delay_hundredths(Show& show, std::uint16_t n);

}  // namespace mode13
