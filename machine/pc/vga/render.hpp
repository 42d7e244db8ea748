#pragma once

// What the monitor shows: the adapter's state turned into RGB pixels.

#include <array>
#include <cstdint>
#include <vector>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {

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

// True when refresh `frame_a` of `a` and refresh `frame_b` of `b` have the same indices in
// render_indexed and may differ only in their palette (a fade, a colour cycle): a host can keep
// the indices it made, and skip a refresh whose palette is also the same.
bool same_indices(const VgaState& a, std::uint64_t frame_a, const VgaState& b,
                  std::uint64_t frame_b);

// A refresh as palette indices with its palette in 8-bit red, green, blue.
struct IndexedImage {
  int width = 0;
  int height = 0;
  int colours = 256;  // entries of the palette in use: 256 in mode 13h, 16 in mode 3
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 256 * 3> palette{};
};

// Refresh `frame` as indices: in mode 13h the frame buffer with the DAC as palette; in mode 3
// each dot's attribute colour number with the sixteen attribute colours as palette, in cells of
// `text_cell_width` dots (9 as the monitor shows them, 8 leaving out the 9th column, which
// repeats the 8th only for line-drawing characters). Blanked: all 0, with a black palette.
void render_indexed(const VgaState& vga, std::uint64_t frame, int text_cell_width,
                    IndexedImage& out);

// Only the palette of render_indexed, for an image that has the indices already.
void render_palette(const VgaState& vga, IndexedImage& out);

// The refresh `frame` as the viewer sees it: 320x200 in mode 13h, 720x400 in mode 3, black (in
// the mode's size) while the display is blanked.
void render_rgb(const VgaState& vga, std::uint64_t frame, RgbImage& out);

}  // namespace mode13::pc
