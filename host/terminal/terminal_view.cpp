/*
 * Keeps the terminal in step with the run: takes it over, sends picture differences, then restores
 * it and prints the last text screen. The cached size changes only in begin_run and resized.
 */
#include "host/terminal/terminal_view.hpp"

#include "content/cp437.hpp"
#include "content/utf8.hpp"

namespace mode13::host {

void TerminalView::resized() {
  size_ = tty_.size();
  picture_.invalidate();
}

void TerminalView::begin_run() {
  tty_.take_over();
  size_ = tty_.size();
}

bool TerminalView::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  // Changes seen on a skipped odd refresh go out with the next even one.
  if (frame % 2 != 0 || lost_) return true;
  lost_ = !tty_.write(picture_.update(screen, frame, size_));
  return !lost_;
}

void TerminalView::end_run(const RunEnd& end) {
  // Restoring comes first, as text written to the alternate screen would vanish with it.
  tty_.restore();
  if (end.exited && end.screen.mode == pc::VideoMode::text)
    tty_.write(text_screen_lines(end.screen));
}

std::string text_screen_lines(const pc::VgaState& vga) {
  std::string out;
  std::size_t kept = 0;
  for (int row = 0; row < pc::kTextRows; ++row) {
    std::string line;
    std::size_t used = 0;
    for (int col = 0; col < pc::kTextColumns; ++col) {
      const std::uint8_t ch = vga.text_cells[2 * (row * pc::kTextColumns + col)];
      append_utf8(line, ch == 0x00 || ch == 0xFF ? U' ' : cp437_to_unicode[ch]);
      // Counts bytes, not columns, since one character can take several in UTF-8.
      if (ch != ' ' && ch != 0x00 && ch != 0xFF) used = line.size();
    }
    line.resize(used);
    out += line;
    out += '\n';
    // Blank rows between text rows stay; only those after the last text are cut.
    if (used) kept = out.size();
  }
  out.resize(kept);
  return out;
}

}  // namespace mode13::host
