#pragma once

// The state of the software PC's VGA adapter: what a host reads to show the monitor's picture.

#include <array>
#include <cstdint>

#include "machine/video_adapter.hpp"

namespace mode13::pc {

enum class VideoMode : std::uint8_t { text = 0x03, graphics = 0x13 };

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kTextGlyphRows = 16;  // mode 3 shows the first 16 scan lines of a character
inline constexpr int kTextCellWidth = 9;   // dots per character cell in mode 3
inline constexpr int kTextWidth = kTextColumns * kTextCellWidth;  // 720
inline constexpr int kTextHeight = kTextRows * kTextGlyphRows;    // 400

using DacEntries = std::array<std::uint8_t, 256 * 3>;  // 6-bit red, green, blue per entry

// Sequencer register 1 (clocking mode); kScreenOffBit blanks the display.
struct Sequencer {
  std::uint8_t clocking_mode = 0x00;
  bool blanked() const { return (clocking_mode & kScreenOffBit) != 0; }
};

struct VgaState {
  VideoMode mode = VideoMode::text;
  Sequencer sequencer;
  DacEntries dac{};
  std::array<std::uint8_t, kPixelCount> frame_buffer{};
  std::array<std::uint8_t, kTextCellsSize> text_cells{};
  std::array<std::uint8_t, kCharGeneratorSize> char_generator{};
  std::uint8_t cursor_row = 0;
  std::uint8_t cursor_column = 0;
};

// A text screen as a program finds it: the 80x25 cells and the cursor.
struct TextScreen {
  std::array<std::uint8_t, kTextCellsSize> cells{};
  std::uint8_t cursor_row = 0;
  std::uint8_t cursor_column = 0;
};

// Attribute controller palette registers 0-15 as mode 3 sets them: each picks a DAC entry.
inline constexpr std::array<std::uint8_t, 16> kAttributePalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// The BIOS's default DAC contents after a mode set.
DacEntries default_graphics_dac();  // mode 13h: 248 colours, entries 248-255 black
DacEntries default_text_dac();      // mode 3: the 64-colour EGA set in 0-63, the rest black

// BIOS mode sets: memory, DAC, cursor and blanking as the BIOS leaves them.
void set_mode_13h(VgaState& vga);
void set_mode_3(VgaState& vga);

// Loads the 8x16 font into plane 2 (16 rows per character, 16 rows of padding).
void load_text_font(VgaState& vga);

}  // namespace mode13::pc
