#include <algorithm>

#include "machine/pc/bios_fonts.hpp"
#include "machine/pc/vga/vga_state.hpp"

namespace mode13::pc {

void load_text_font(VgaState& vga) {
  vga.char_generator.fill(0);
  for (int c = 0; c < 256; ++c)
    std::copy_n(bios_font_8x16.begin() + c * kTextGlyphRows, kTextGlyphRows,
                vga.char_generator.begin() + c * kCharGeneratorStride);
}

// A mode set reprograms the sequencer, so the display shows again after either one.
void set_mode_13h(VgaState& vga) {
  vga.mode = VideoMode::graphics;
  vga.sequencer.clocking_mode = 0x01;  // 8-dot characters
  vga.frame_buffer.fill(0);
  vga.dac = default_graphics_dac();
}

void set_mode_3(VgaState& vga) {
  vga.mode = VideoMode::text;
  vga.sequencer.clocking_mode = 0x00;  // 9-dot characters
  for (std::size_t i = 0; i < vga.text_cells.size(); i += 2) {
    vga.text_cells[i] = ' ';
    vga.text_cells[i + 1] = 0x07;
  }
  load_text_font(vga);
  vga.dac = default_text_dac();
  vga.cursor_row = 0;
  vga.cursor_column = 0;
}

}  // namespace mode13::pc
