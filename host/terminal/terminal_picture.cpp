#include "host/terminal/terminal_picture.hpp"

#include <algorithm>

#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "io/palette_levels.hpp"

namespace mode13::host {

namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';

using Rgb = std::array<std::uint8_t, 3>;

// The average colour of the source pixels x0..x1-1, y0..y1-1 of an RGB image.
Rgb average(const pc::RgbImage& image, int x0, int x1, int y0, int y1) {
  unsigned sum[3] = {};
  unsigned n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
    }
  if (n == 0) return {};
  return {static_cast<std::uint8_t>((sum[0] + n / 2) / n),
          static_cast<std::uint8_t>((sum[1] + n / 2) / n),
          static_cast<std::uint8_t>((sum[2] + n / 2) / n)};
}

// Graphics: each cell shows two picture rows, its upper half in the foreground colour. A cell is
// about twice as tall as wide, so each half is a square pixel; the picture gets W x H of those at
// 4:3, as large as fits, centred.
void draw_graphics(const pc::RgbImage& image, Tty::Size size,
                   std::vector<TerminalPicture::Cell>& cells) {
  int w = size.columns;
  int h = w * 3 / 4;
  if (h > 2 * size.rows) h = 2 * size.rows, w = h * 4 / 3;
  h &= ~1;
  const int left = (size.columns - w) / 2;
  const int top = (size.rows - h / 2) / 2;
  for (int row = 0; row < h / 2; ++row)
    for (int x = 0; x < w; ++x) {
      const int x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
      const auto rows_of = [&](int y) {
        const int y0 = y * image.height / h;
        return std::pair(y0, std::max(y0 + 1, (y + 1) * image.height / h));
      };
      const auto [a0, a1] = rows_of(2 * row);
      const auto [b0, b1] = rows_of(2 * row + 1);
      auto& cell = cells[static_cast<std::size_t>(top + row) * size.columns + left + x];
      cell = {kUpperHalfBlock, average(image, x0, x1, a0, a1), average(image, x0, x1, b0, b1)};
    }
}

bool glyph_blank(const pc::VgaState& vga, std::uint8_t ch) {
  const auto* glyph = &vga.char_generator[ch * kCharGeneratorStride];
  return std::all_of(glyph, glyph + pc::kTextGlyphRows, [](std::uint8_t b) { return b == 0; });
}

// Text: each character cell as the character itself, in its attribute's colours. A character
// whose glyph is blank in the character generator (as the opening slides leave them) shows as a
// space; the cursor shows as a cell in inverse colours.
void draw_text(const pc::VgaState& vga, std::uint64_t frame, Tty::Size size,
               std::vector<TerminalPicture::Cell>& cells) {
  Rgb colours[16];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c)
      colours[i][c] = io::level_6_to_8(vga.dac[pc::kAttributePalette[i] * 3 + c]);
  const int columns = std::min(size.columns, pc::kTextColumns);
  const int rows = std::min(size.rows, pc::kTextRows);
  const int left = (size.columns - columns) / 2;
  const int top = (size.rows - rows) / 2;
  const bool blink_on = pc::blinking_text_shown(frame);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < columns; ++col) {
      const std::size_t at = 2 * (row * pc::kTextColumns + col);
      const std::uint8_t ch = vga.text_cells[at];
      const std::uint8_t attr = vga.text_cells[at + 1];
      const int bg = (attr >> 4) & 0x07;
      const int fg = (attr & 0x80) && !blink_on ? bg : attr & 0x0F;
      TerminalPicture::Cell cell{cp437_to_unicode[ch], colours[fg], colours[bg]};
      if (ch == 0x00 || ch == 0xFF || ch == ' ' || glyph_blank(vga, ch)) cell.glyph = ' ';
      if (row == vga.cursor_row && col == vga.cursor_column && pc::cursor_shown(frame))
        std::swap(cell.fg, cell.bg);
      cells[static_cast<std::size_t>(top + row) * size.columns + left + col] = cell;
    }
}

void append_number(std::string& out, unsigned v) {
  out += std::to_string(v);
}

void append_colour(std::string& out, const char* kind, const Rgb& c) {
  out += "\x1b[";
  out += kind;
  out += ";2;";
  append_number(out, c[0]);
  out += ';';
  append_number(out, c[1]);
  out += ';';
  append_number(out, c[2]);
  out += 'm';
}

}  // namespace

std::vector<TerminalPicture::Cell> TerminalPicture::cells(const pc::VgaState& vga,
                                                          std::uint64_t frame, Tty::Size size) {
  std::vector<Cell> grid(static_cast<std::size_t>(size.columns) * size.rows);
  if (vga.sequencer.blanked()) return grid;
  if (vga.mode == pc::VideoMode::graphics) {
    pc::render_rgb(vga, frame, image_);
    draw_graphics(image_, size, grid);
  } else {
    draw_text(vga, frame, size, grid);
  }
  return grid;
}

std::string TerminalPicture::update(const pc::VgaState& vga, std::uint64_t frame, Tty::Size size) {
  std::vector<Cell> grid = cells(vga, frame, size);
  const bool full = drawn_.size() != grid.size() || size.columns != drawn_size_.columns;
  std::string out;
  // Clearing fills with the current background colour, so the margins come out black.
  if (full) out += "\x1b[0m\x1b[48;2;0;0;0m\x1b[2J";
  int expect_row = -1, expect_col = -1;
  const Cell* last = nullptr;
  for (int row = 0; row < size.rows; ++row)
    for (int col = 0; col < size.columns; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * size.columns + col;
      const Cell& cell = grid[at];
      if (!full && cell == drawn_[at]) continue;
      if (full && cell == Cell{}) continue;  // the cleared screen already shows it
      if (row != expect_row || col != expect_col) {
        out += "\x1b[";
        append_number(out, static_cast<unsigned>(row + 1));
        out += ';';
        append_number(out, static_cast<unsigned>(col + 1));
        out += 'H';
      }
      if (!last || last->fg != cell.fg) append_colour(out, "38", cell.fg);
      if (!last || last->bg != cell.bg) append_colour(out, "48", cell.bg);
      append_utf8(out, cell.glyph);
      last = &grid[at];
      expect_row = row;
      expect_col = col + 1;
    }
  drawn_ = std::move(grid);
  drawn_size_ = size;
  return out;
}

}  // namespace mode13::host
