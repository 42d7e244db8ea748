#pragma once

// The monitor's picture in a colour terminal: graphics as two picture rows per character cell
// (upper half blocks, 24-bit colour), scaled to fit at 4:3; text mode as the text itself in its
// colours. Only the cells that changed since the last update are sent.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/terminal/tty.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class TerminalPicture {
 public:
  // The bytes that turn what the terminal shows into refresh `frame` of `vga`.
  std::string update(const pc::VgaState& vga, std::uint64_t frame, Tty::Size size);

  // The next update redraws every cell (after a resize, or when the screen was disturbed).
  void invalidate() { drawn_.clear(); }

  struct Cell {
    char32_t glyph = ' ';
    std::array<std::uint8_t, 3> fg{};
    std::array<std::uint8_t, 3> bg{};
    bool operator==(const Cell&) const = default;
  };

  // The cells for a terminal of `size` (row by row), without sending anything.
  std::vector<Cell> cells(const pc::VgaState& vga, std::uint64_t frame, Tty::Size size);

 private:
  std::vector<Cell> drawn_;  // what the terminal shows; empty: unknown
  Tty::Size drawn_size_;
  pc::RgbImage image_;
};

}  // namespace mode13::host
