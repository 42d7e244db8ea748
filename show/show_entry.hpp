#pragma once

#include <cstdint>

#include "show/show.hpp"

namespace mode13 {

// The program entry: the whole show from the DOS text screen to the closing message. It never
// returns; the process ends through exit_process(0). `show.video` and `show.services` must be set.
void run_show(Show& show);

// All 256 DAC entries from the picture's palette, entry 0 first.
void set_picture_palette(Show& show);

// Effect selectors are 8-bit values widened to signed 16-bit numbers before they pick an effect.
constexpr std::int16_t widen_selector(std::uint8_t selector) {
  return static_cast<std::int8_t>(selector);
}

}  // namespace mode13
