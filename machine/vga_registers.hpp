#pragma once

// Facts of the VGA's registers that the show, the software PC's model of the adapter and the real
// PC's driver share.

#include <cstdint>

namespace mode13 {

// The DAC holds 6-bit colour components: of every byte written to port 3C9h it keeps the low 6
// bits, so the components run from 0 to 63.
inline constexpr std::uint8_t kDacComponentMask = 0x3F;
inline constexpr std::uint8_t kHighestDacComponent = kDacComponentMask;

// Sequencer register 1 (clocking mode, behind index port 3C4h); its bit 5 blanks the display.
inline constexpr std::uint8_t kClockingModeRegister = 0x01;
inline constexpr std::uint8_t kScreenOffBit = 0x20;

}  // namespace mode13
