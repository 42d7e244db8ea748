#include "machine/delay.hpp"

#include <algorithm>

namespace mode13 {

void delay_hundredths(MachineServices& pc, std::uint16_t n) {
  // 18.2 ticks a second; the 6 hundredths added make the shortest delay one tick.
  const std::uint32_t ticks = std::min<std::uint32_t>(n + 6u, 0xFFFF) * 182 / 1000;
  std::uint32_t seen = pc.read_ticks();
  for (std::uint32_t i = 0; i < ticks; ++i) seen = pc.wait_tick_change(seen);
}

}  // namespace mode13
