#include "machine/pc/vga/render.hpp"

#include <algorithm>

namespace mode13::pc {

namespace {

void render_graphics(const VgaState& vga, RgbImage& out) {
  std::uint8_t lut[256 * 3];
  for (int i = 0; i < 256 * 3; ++i) lut[i] = dac_to_8bit(vga.dac[i]);
  std::uint8_t* p = out.rgb.data();
  for (std::uint8_t index : vga.frame_buffer) {
    const std::uint8_t* c = lut + index * 3;
    *p++ = c[0];
    *p++ = c[1];
    *p++ = c[2];
  }
}

// Characters C0h-DFh are the line-drawing set: their 9th dot repeats the 8th so that lines join.
bool repeats_ninth_dot(std::uint8_t character) {
  return character >= 0xC0 && character <= 0xDF;
}

void render_text(const VgaState& vga, std::uint64_t frame, RgbImage& out) {
  const bool blink_on = blinking_text_shown(frame);
  // The sixteen attribute colours, through the attribute palette and the DAC.
  std::uint8_t colours[16][3];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) colours[i][c] = dac_to_8bit(vga.dac[kAttributePalette[i] * 3 + c]);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const std::size_t cell = 2 * (row * kTextColumns + col);
      const std::uint8_t ch = vga.text_cells[cell];
      const std::uint8_t attr = vga.text_cells[cell + 1];
      // Bit 7 blinks the foreground; the background then has 3 bits.
      const int bg = (attr >> 4) & 0x07;
      const int fg = (attr & 0x80) && !blink_on ? bg : attr & 0x0F;
      const std::uint8_t* fg_rgb = colours[fg];
      const std::uint8_t* bg_rgb = colours[bg];
      const bool cursor_here =
          row == vga.cursor_row && col == vga.cursor_column && cursor_shown(frame);
      for (int line = 0; line < kTextGlyphRows; ++line) {
        const std::uint8_t bits = vga.char_generator[ch * kCharGeneratorStride + line];
        const bool cursor_line = cursor_here && line >= kCursorFirstLine && line <= kCursorLastLine;
        std::uint8_t* p = out.rgb.data() +
                          ((row * kTextGlyphRows + line) * kTextWidth + col * kTextCellWidth) * 3;
        for (int dot = 0; dot < kTextCellWidth; ++dot) {
          bool on = dot < 8 ? (bits >> (7 - dot)) & 1 : repeats_ninth_dot(ch) && (bits & 1);
          const std::uint8_t* c = on || cursor_line ? fg_rgb : bg_rgb;
          *p++ = c[0];
          *p++ = c[1];
          *p++ = c[2];
        }
      }
    }
  }
}

}  // namespace

bool shows_same(const VgaState& a, std::uint64_t frame_a, const VgaState& b,
                std::uint64_t frame_b) {
  if (a.mode != b.mode || a.sequencer.blanked() != b.sequencer.blanked()) return false;
  if (a.sequencer.blanked()) return true;
  if (a.dac != b.dac) return false;
  if (a.mode == VideoMode::graphics) return a.frame_buffer == b.frame_buffer;
  return cursor_shown(frame_a) == cursor_shown(frame_b) &&
         blinking_text_shown(frame_a) == blinking_text_shown(frame_b) &&
         a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.text_cells == b.text_cells && a.char_generator == b.char_generator;
}

void render_rgb(const VgaState& vga, std::uint64_t frame, RgbImage& out) {
  const bool graphics = vga.mode == VideoMode::graphics;
  out.width = graphics ? kGraphicsWidth : kTextWidth;
  out.height = graphics ? kGraphicsHeight : kTextHeight;
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  if (vga.sequencer.blanked()) return;
  if (graphics)
    render_graphics(vga, out);
  else
    render_text(vga, frame, out);
}

}  // namespace mode13::pc
