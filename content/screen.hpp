#pragma once

// The screen that the show draws on and its picture fills: mode 13h, 320x200 pixels of a byte
// each, row by row, pixel (x, y) at 320y + x. The machine's frame buffer at A000:0000 is this
// screen (machine/video_adapter.hpp).

#include <cstddef>

namespace mode13 {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::size_t kPixelCount = std::size_t{kScreenWidth} * kScreenHeight;

}  // namespace mode13
