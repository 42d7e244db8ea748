/*
 * Flattens the VGA state into one byte vector: a common head, then a part chosen by mode, so byte
 * 0 tells a reader how to parse the rest.
 */
#include "host/files/frame_dump.hpp"

namespace mode13::host {

std::vector<std::uint8_t> frame_dump(const pc::VgaState& vga) {
  std::vector<std::uint8_t> out;
  // Room for the longer graphics form, 2 + 768 + 64000 = 64770 bytes; the text form takes 12964.
  out.reserve(2 + vga.dac.size() + vga.frame_buffer.size());
  out.push_back(static_cast<std::uint8_t>(vga.mode));
  out.push_back(vga.sequencer.blanked() ? 1 : 0);
  out.insert(out.end(), vga.dac.begin(), vga.dac.end());
  if (vga.mode == pc::VideoMode::graphics) {
    out.insert(out.end(), vga.frame_buffer.begin(), vga.frame_buffer.end());
  } else {
    out.insert(out.end(), vga.text_cells.begin(), vga.text_cells.end());
    out.insert(out.end(), vga.char_generator.begin(), vga.char_generator.end());
    out.push_back(vga.cursor_row);
    out.push_back(vga.cursor_column);
  }
  return out;
}

}  // namespace mode13::host
