#pragma once

// The count that speaker_set_divisor programs into channel 2 of the timer, the same on every
// machine.

#include <cstdint>

#include "machine/timer_clock.hpp"

namespace mode13 {

// The lowest frequency whose count fits the channel's 16 bits: 1193180 / 19 = 62798.
inline constexpr std::uint16_t kLowestFrequency = 19;

// 1193180 / frequency_hz, integer division. Below 19 Hz the quotient no longer fits 16 bits (and
// 0 Hz divides by zero), which would end a real program with a divide error; such a frequency
// programs the longest count the channel has, 0, which it counts as 65536: the lowest tone the
// timer makes, 18.2 Hz.
constexpr std::uint16_t divisor_for_frequency(std::uint16_t frequency_hz) {
  return frequency_hz < kLowestFrequency ? 0
                                         : static_cast<std::uint16_t>(kTimerInputHz / frequency_hz);
}

}  // namespace mode13
