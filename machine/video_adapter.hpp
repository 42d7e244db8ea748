#pragma once

// What the show needs of a VGA adapter and its BIOS. Only the show's main flow uses it; the tick
// handler never does. Every operation that moves bytes through the adapter is a transfer that
// takes bus time on the software PC, so the show's pace comes from these calls.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/screen.hpp"  // the frame buffer at A000:0000: kPixelCount bytes
#include "machine/vga_registers.hpp"

namespace mode13 {

inline constexpr std::size_t kTextCellsSize = 80 * 25 * 2;  // B800:0000, character then attribute
inline constexpr std::size_t kCharGeneratorSize = 8192;     // plane 2: 256 characters x 32 rows
inline constexpr std::size_t kCharGeneratorStride = 32;

class VideoAdapter {
 public:
  virtual ~VideoAdapter() = default;

  // BIOS mode 13h: 320x200, 256 colours; the frame buffer is all 0 and the DAC holds the BIOS's
  // default palette afterwards; the display is shown.
  virtual void set_graphics_mode() = 0;

  // BIOS mode 3: 80x25 colour text, the standard font and colours, blank cells, cursor at 0,0, the
  // display shown even if screen_off blanked it.
  virtual void set_text_mode() = 0;

  // Writes `bytes` to the frame buffer from byte `offset` on, in order; shown as soon as written.
  // Bytes that would fall past the frame buffer's end are not written.
  virtual void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;

  // Port 3C8h <- first, then 3 x count bytes (red, green, blue per entry) to port 3C9h. The DAC's
  // index wraps from 255 to 0. The transfer ends early if `rgb` holds fewer than 3 x count bytes.
  virtual void dac_write(std::uint8_t first, std::uint16_t count,
                         std::span<const std::uint8_t> rgb) = 0;

  // Port 3C7h <- first, then 3 x count bytes from port 3C9h: the values last written, 0-63.
  virtual void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) = 0;

  // Returns as soon as bit 3 of port 3DAh (vertical retrace) is set; at once if it already is.
  virtual void wait_retrace() = 0;

  // Set or clear bit 5 of sequencer register 1: the display goes blank or shows again.
  virtual void screen_off() = 0;
  virtual void screen_on() = 0;

  // Copy the 8192 bytes of plane 2 (256 characters x 32 scan lines, bit 7 leftmost) out or in.
  virtual void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) = 0;
  virtual void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) = 0;

  // Writes `bytes` to colour text memory from byte `offset` on: cell (row, column) is the
  // character byte, then the attribute byte, at 2 x (80 x row + column).
  virtual void write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) = 0;

  // Interrupt 10h, AX = 1130h, BH = selector: where a built-in font lies. Glyph c begins at
  // c x height, one byte a row, bit 7 leftmost. 3 gives the 8x8, 2 the 8x14, 6 the 8x16 font.
  virtual std::span<const std::uint8_t> rom_font(std::uint8_t selector) = 0;
};

}  // namespace mode13
