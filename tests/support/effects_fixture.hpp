#pragma once

// Small shows for the screen-effect tests, built from a few lines.

#include <cstdint>
#include <memory>

#include "show/show.hpp"
#include "support/show_fixture.hpp"  // builtin_show

namespace mode13::testing {

// A show whose content is all 0 except that every cycling slot is off.
inline std::unique_ptr<Show> quiet_show() {
  auto show = std::make_unique<Show>();
  show->content.cycle_slots.mode.fill(kCycleOff);
  return show;
}

inline void set_slot(Show& show, int slot, std::uint8_t first, std::uint8_t last, std::int8_t delay,
                     std::uint8_t mode, std::uint8_t counter = 0) {
  CycleTable& t = show.content.cycle_slots;
  t.first[slot] = first;
  t.last[slot] = last;
  t.delay[slot] = delay;
  t.mode[slot] = mode;
  t.counter[slot] = counter;
}

// A picture with no pixel of colour 0 and neighbours that differ, so every copied pixel shows.
inline void fill_test_picture(Show& show) {
  auto& pixels = show.content.picture.pixels;
  for (std::size_t y = 0; y < kScreenHeight; ++y)
    for (std::size_t x = 0; x < kScreenWidth; ++x)
      pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 250);
}

// A palette that holds every intensity 0-63: component i is i mod 64.
inline void fill_ramp_palette(Palette& palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
}

}  // namespace mode13::testing
