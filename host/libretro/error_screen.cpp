/*
 * Blanks a text screen, then fills it from the top through a writer that keeps the next free row.
 * A heading and an empty row come first, then the messages, each whole or not at all, as the first
 * that lacks room ends the list. A count of those left out may follow, and the cursor goes below
 * the text.
 */
#include "host/libretro/error_screen.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace mode13::host {

namespace {

constexpr std::uint8_t kGrey = 0x07;
constexpr std::uint8_t kWhite = 0x0F;

class ScreenWriter {
 public:
  explicit ScreenWriter(pc::TextScreen& screen) : screen_(screen) {}

  int row() const { return row_; }

  // One row of at most 80 characters.
  void put_row(std::string_view text, std::uint8_t attribute) {
    if (row_ >= pc::kTextRows) return;
    for (std::size_t column = 0; column < text.size() && column < pc::kTextColumns; ++column) {
      const unsigned char c = static_cast<unsigned char>(text[column]);
      const std::size_t cell = (static_cast<std::size_t>(row_) * pc::kTextColumns + column) * 2;
      screen_.cells[cell] = c >= 0x20 && c < 0x7F ? c : '?';
      screen_.cells[cell + 1] = attribute;
    }
    ++row_;
  }

 private:
  pc::TextScreen& screen_;
  int row_ = 0;
};

}  // namespace

pc::TextScreen error_screen(const std::vector<std::string>& lines) {
  pc::TextScreen screen;
  for (std::size_t cell = 0; cell < screen.cells.size(); cell += 2) {
    screen.cells[cell] = ' ';
    screen.cells[cell + 1] = kGrey;
  }
  ScreenWriter writer(screen);
  writer.put_row("Mode13 cannot play this content:", kWhite);
  writer.put_row("", kGrey);
  std::size_t shown = 0;
  for (; shown < lines.size(); ++shown) {
    std::string_view rest = lines[shown];
    // Rounds up to whole rows: 160 characters take 2, 161 take 3. An empty message still takes 1,
    // as the do loop below writes it.
    const int rows = rest.empty() ? 1 : static_cast<int>((rest.size() + 79) / pc::kTextColumns);
    // Stops short of the last two rows, so that the count of messages left out and the cursor
    // below it have a place.
    if (writer.row() + rows > pc::kTextRows - 2) break;
    do {
      writer.put_row(rest.substr(0, pc::kTextColumns), kGrey);
      rest.remove_prefix(std::min<std::size_t>(rest.size(), pc::kTextColumns));
    } while (!rest.empty());
  }
  if (shown < lines.size()) {
    char more[64];
    std::snprintf(more, sizeof more, "(%zu more in the frontend's log)", lines.size() - shown);
    writer.put_row(more, kGrey);
  }
  screen.cursor_row = static_cast<std::uint8_t>(std::min(writer.row(), pc::kTextRows - 1));
  screen.cursor_column = 0;
  return screen;
}

}  // namespace mode13::host
