#pragma once

// A real X server for a test (Xvfb) and what the tests read back from it: screenshots of a window
// or of the whole screen, as xwd writes them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace mode13::testing {

// An X server of our own for the length of a test.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "1600x1200x24");
  // Ended with SIGTERM, the server removes its socket and lock file.
  ~Xvfb();
  // The socket is there and the server that made it is ours.
  bool ready() const;
  const std::string& display() const { return display_; }
  // DISPLAY names the server; SDL plays without sound and looks for no other display.
  EnvChanges env() const;

 private:
  std::string socket() const;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
};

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
