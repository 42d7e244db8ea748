/*
 * Turns the adapter's state at a given refresh into an image, either palette indices plus an 8-bit
 * palette or plain RGB. Text goes through one dot renderer in both cases: the RGB path first makes
 * indexed dots 9 wide, then looks each one up in the palette. Graphics pixels already are indices,
 * so RGB reads them straight from the frame buffer. The frame number matters only in text mode,
 * where it sets the blink phases. Blanking overrides memory and DAC in every output.
 */
#include "machine/pc/vga/render.hpp"

#include <algorithm>

#include "io/palette_levels.hpp"

namespace mode13::pc {

namespace {

// Characters C0h-DFh are the line-drawing set: their 9th dot repeats the 8th so that lines join.
bool repeats_ninth_dot(std::uint8_t character) {
  return character >= 0xC0 && character <= 0xDF;
}

// Each dot of the text screen as its attribute colour number (0-15), in cells of `cell_width`
// dots (9 as the monitor shows them, 8 without the 9th column).
void render_text_dots(const VgaState& vga, std::uint64_t frame, int cell_width, std::uint8_t* out) {
  const bool blink_on = blinking_text_shown(frame);
  const int width = kTextColumns * cell_width;
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const std::size_t cell = 2 * (row * kTextColumns + col);
      const std::uint8_t ch = vga.text_cells[cell];
      const std::uint8_t attr = vga.text_cells[cell + 1];
      // Bit 7 blinks the foreground; the background then has 3 bits.
      const auto bg = static_cast<std::uint8_t>((attr >> 4) & 0x07);
      // Hidden blinking text is drawn in its own background colour: attribute 9Eh has background 1
      // and foreground 14, and in the hidden half both are 1. The cursor is drawn in this colour
      // too, so it disappears over such a cell.
      const auto fg = static_cast<std::uint8_t>((attr & 0x80) && !blink_on ? bg : attr & 0x0F);
      const bool cursor_here =
          row == vga.cursor_row && col == vga.cursor_column && cursor_shown(frame);
      for (int line = 0; line < kTextGlyphRows; ++line) {
        const std::uint8_t bits = vga.char_generator[ch * kCharGeneratorStride + line];
        const bool cursor_line = cursor_here && line >= kCursorFirstLine && line <= kCursorLastLine;
        std::uint8_t* p = out + (row * kTextGlyphRows + line) * width + col * cell_width;
        for (int dot = 0; dot < cell_width; ++dot) {
          // Dot 0 takes bit 7 and dot 7 takes bit 0; dot 8 has no bit of its own and is background
          // unless the character repeats bit 0.
          const bool on = dot < 8 ? (bits >> (7 - dot)) & 1 : repeats_ninth_dot(ch) && (bits & 1);
          *p++ = on || cursor_line ? fg : bg;
        }
      }
    }
  }
}

}  // namespace

bool same_indices(const VgaState& a, std::uint64_t frame_a, const VgaState& b,
                  std::uint64_t frame_b) {
  if (a.mode != b.mode || a.sequencer.blanked() != b.sequencer.blanked()) return false;
  // Blanked indices are all 0 whatever memory holds, and the equal modes checked above give equal
  // sizes.
  if (a.sequencer.blanked()) return true;
  if (a.mode == VideoMode::graphics) return a.frame_buffer == b.frame_buffer;
  // The phases are compared even if no cell blinks, so false does not prove that the pixels
  // differ.
  return cursor_shown(frame_a) == cursor_shown(frame_b) &&
         blinking_text_shown(frame_a) == blinking_text_shown(frame_b) &&
         a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.text_cells == b.text_cells && a.char_generator == b.char_generator;
}

void render_palette(const VgaState& vga, IndexedImage& out) {
  // Clearing first gives the black palette of a blanked display and leaves entries 16-255 black in
  // text mode.
  out.palette.fill(0);
  if (vga.sequencer.blanked()) return;
  if (vga.mode == VideoMode::graphics) {
    for (std::size_t i = 0; i < out.palette.size(); ++i)
      out.palette[i] = io::level_6_to_8(vga.dac[i]);
    return;
  }
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      out.palette[i * 3 + c] = io::level_6_to_8(vga.dac[kAttributePalette[i] * 3 + c]);
}

void render_indexed(const VgaState& vga, std::uint64_t frame, int text_cell_width,
                    IndexedImage& out) {
  const bool graphics = vga.mode == VideoMode::graphics;
  out.width = graphics ? kScreenWidth : kTextColumns * text_cell_width;
  out.height = graphics ? kScreenHeight : kTextHeight;
  out.colours = graphics ? 256 : 16;
  // Every pixel is written below, so the buffer is only sized, never cleared.
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  render_palette(vga, out);
  if (vga.sequencer.blanked()) {
    // A reused buffer still holds the previous picture after the resize.
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    return;
  }
  if (graphics) {
    std::copy(vga.frame_buffer.begin(), vga.frame_buffer.end(), out.pixels.begin());
    return;
  }
  render_text_dots(vga, frame, text_cell_width, out.pixels.data());
}

void render_rgb(const VgaState& vga, std::uint64_t frame, RgbImage& out) {
  const bool graphics = vga.mode == VideoMode::graphics;
  out.width = graphics ? kScreenWidth : kTextWidth;
  out.height = graphics ? kScreenHeight : kTextHeight;
  // Every byte is written below, so the buffer is only sized, never cleared.
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  if (vga.sequencer.blanked()) {
    std::fill(out.rgb.begin(), out.rgb.end(), 0);
    return;
  }
  std::uint8_t palette[256 * 3];
  const std::uint8_t* pixels = vga.frame_buffer.data();
  // Declared outside the branch because the final loop reads its pixels through a pointer.
  IndexedImage dots;
  if (graphics) {
    for (int i = 0; i < 256 * 3; ++i) palette[i] = io::level_6_to_8(vga.dac[i]);
  } else {
    render_indexed(vga, frame, kTextCellWidth, dots);
    std::copy(dots.palette.begin(), dots.palette.end(), palette);
    pixels = dots.pixels.data();
  }
  std::uint8_t* p = out.rgb.data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(out.width) * out.height; i < n; ++i) {
    const std::uint8_t* c = palette + pixels[i] * 3;
    *p++ = c[0];
    *p++ = c[1];
    *p++ = c[2];
  }
}

}  // namespace mode13::pc
