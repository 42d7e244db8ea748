#include <array>
#include <cstdint>

#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {

namespace {

void put(DacEntries& dac, int entry, int r, int g, int b) {
  dac[entry * 3] = static_cast<std::uint8_t>(r);
  dac[entry * 3 + 1] = static_cast<std::uint8_t>(g);
  dac[entry * 3 + 2] = static_cast<std::uint8_t>(b);
}

// An EGA colour number (bits: 0 blue, 1 green, 2 red at 2/3 intensity; 3 blue, 4 green, 5 red at
// 1/3) as 6-bit components: 2/3 is 42 (2Ah), 1/3 is 21 (15h).
void put_ega(DacEntries& dac, int entry, int ega) {
  auto c = [ega](int hi, int lo) { return 42 * ((ega >> hi) & 1) + 21 * ((ega >> lo) & 1); };
  put(dac, entry, c(2, 5), c(1, 4), c(0, 3));
}

}  // namespace

DacEntries default_text_dac() {
  DacEntries dac{};
  for (int i = 0; i < 64; ++i) put_ega(dac, i, i);
  return dac;
}

DacEntries default_graphics_dac() {
  DacEntries dac{};
  // 0-15: the sixteen text colours, through the attribute palette's EGA numbers.
  for (int i = 0; i < 16; ++i) put_ega(dac, i, kAttributePalette[i]);
  // 16-31: a grey scale.
  constexpr int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) put(dac, 16 + i, kGreys[i], kGreys[i], kGreys[i]);
  // 32-247: nine blocks of 24 hues, for three intensities each at high, moderate and low
  // saturation. Each block walks the colour wheel blue, magenta, red, yellow, green, cyan with
  // five levels of the block's scale between its minimum and maximum.
  constexpr int kLevels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                 {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                 {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Hue h as level indices of (red, green, blue).
  constexpr int kWheel[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                 {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                 {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                 {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int block = 0; block < 9; ++block)
    for (int h = 0; h < 24; ++h) {
      const int* l = kLevels[block];
      put(dac, 32 + block * 24 + h, l[kWheel[h][0]], l[kWheel[h][1]], l[kWheel[h][2]]);
    }
  return dac;  // 248-255 stay black
}

}  // namespace mode13::pc
