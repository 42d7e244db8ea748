#pragma once

// What the monitor shows: the adapter's state turned into RGB pixels.

#include <cstdint>
#include <vector>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {

// A 6-bit DAC component as an 8-bit one: round(c x 255 / 63). No component falls on a tie.
constexpr std::uint8_t dac_to_8bit(std::uint8_t c) {
  return static_cast<std::uint8_t>((c * 255 + 31) / 63);
}

// Text-mode blinking, counted in refreshes: the cursor has a 16-frame period, characters whose
// attribute has bit 7 set a 32-frame period; each is shown in the first half of its period.
constexpr bool cursor_shown(std::uint64_t frame) {
  return (frame / 8) % 2 == 0;
}
constexpr bool blinking_text_shown(std::uint64_t frame) {
  return (frame / 16) % 2 == 0;
}

// The cursor covers scan lines 13 and 14 of its cell, as the BIOS sets it for mode 3.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3, top row first
};

// True when refresh `frame_a` of `a` and refresh `frame_b` of `b` look the same to the viewer, so
// that a host can skip presenting a picture it already shows.
bool shows_same(const VgaState& a, std::uint64_t frame_a, const VgaState& b, std::uint64_t frame_b);

// The refresh `frame` as the viewer sees it: 320x200 in mode 13h, 720x400 in mode 3, black (in
// the mode's size) while the display is blanked.
void render_rgb(const VgaState& vga, std::uint64_t frame, RgbImage& out);

}  // namespace mode13::pc
