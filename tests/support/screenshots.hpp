#pragma once

// What the tests read back from an X server of their own (xvfb.hpp): screenshots of a window or of
// the whole screen, as xwd writes them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/xvfb.hpp"

namespace mode13::testing {

// Pixels as xwd writes them (ZPixmap, 24 or 32 bits a pixel).
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::array<std::uint8_t, 3>> pixels;
  std::array<std::uint8_t, 3> at(int x, int y) const { return pixels[y * width + x]; }
};

// Empty when `data` is not such a file.
Screenshot parse_xwd(const std::string& data);

// The window `window` (an X window id), or the whole screen when it is "root".
Screenshot screenshot(const Xvfb& x, const std::string& window);

}  // namespace mode13::testing
