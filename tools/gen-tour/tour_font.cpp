// The tour's display font, drawn on a sheet: each block names its characters and draws them side
// by side, 7 columns each with one blank between, 8 rows that become 16 glyph rows. Strokes are
// two columns wide and one sheet row (two glyph rows) high, so they look equally heavy on the
// tall pixels of the 320x200 screen.
#include "tools/gen-tour/tour_font.hpp"

#include <cstddef>
#include <string_view>

namespace mode13::tour {

namespace {

// A glyph byte has eight bits, so bit 0 stays clear in every sheet glyph and separates
// neighbouring letters on screen.
constexpr int kSheetColumns = 7;
// Each sheet row fills two glyph rows, so this has to stay half of kFontHeight.
constexpr int kSheetRows = 8;

// The character at position i is drawn in columns 8i to 8i + 6 of all eight rows; its place in
// `characters` is the only link between a code and its drawing.
struct SheetBlock {
  std::string_view characters;
  std::string_view rows[kSheetRows];
};

// clang-format off
constexpr SheetBlock kSheet[] = {
    {"ABCDEFGH", {
        "..###.. ######. .#####. #####.. ####### ####### .#####. ##...##",
        ".##.##. ##...## ##...## ##..##. ##..... ##..... ##...## ##...##",
        "##...## ##...## ##..... ##...## ##..... ##..... ##..... ##...##",
        "##...## ######. ##..... ##...## ######. ######. ##..... #######",
        "####### ##...## ##..... ##...## ##..... ##..... ##..### ##...##",
        "##...## ##...## ##..... ##...## ##..... ##..... ##...## ##...##",
        "##...## ##...## ##...## ##..##. ##..... ##..... ##...## ##...##",
        "##...## ######. .#####. #####.. ####### ##..... .#####. ##...##"}},
    {"IJKLMNOP", {
        ".####.. ...#### ##...## ##..... ##...## ##...## .#####. ######.",
        "..##... .....## ##..##. ##..... ###.### ###..## ##...## ##...##",
        "..##... .....## ##.##.. ##..... ####### ####.## ##...## ##...##",
        "..##... .....## ####... ##..... ##.#.## ##.#### ##...## ######.",
        "..##... .....## ####... ##..... ##...## ##..### ##...## ##.....",
        "..##... ##...## ##.##.. ##..... ##...## ##...## ##...## ##.....",
        "..##... ##...## ##..##. ##..... ##...## ##...## ##...## ##.....",
        ".####.. .#####. ##...## ####### ##...## ##...## .#####. ##....."}},
    {"QRSTUVWX", {
        ".#####. ######. .#####. ######. ##...## ##...## ##...## ##...##",
        "##...## ##...## ##...## ..##... ##...## ##...## ##...## ##...##",
        "##...## ##...## ##..... ..##... ##...## ##...## ##...## .##.##.",
        "##...## ######. .#####. ..##... ##...## ##...## ##.#.## ..###..",
        "##...## ##.##.. .....## ..##... ##...## ##...## ##.#.## ..###..",
        "##.#.## ##..##. .....## ..##... ##...## .##.##. ####### .##.##.",
        "##..##. ##...## ##...## ..##... ##...## ..###.. ###.### ##...##",
        ".###.## ##...## .#####. ..##... .#####. ...#... ##...## ##...##"}},
    {"YZ012345", {
        "##..##. ####### .#####. ..##... .#####. .#####. ...###. #######",
        "##..##. .....## ##...## .###... ##...## ##...## ..####. ##.....",
        "##..##. ....##. ##..### ####... .....## .....## .##.##. ##.....",
        ".####.. ...##.. ##.#.## ..##... ...###. ..####. ##..##. ######.",
        "..##... ..##... ###..## ..##... .###... .....## ####### .....##",
        "..##... .##.... ##...## ..##... ##..... .....## ....##. .....##",
        "..##... ##..... ##...## ..##... ##..... ##...## ....##. ##...##",
        "..##... ####### .#####. ######. ####### .#####. ....##. .#####."}},
    {"6789!?.,", {
        "..####. ####### .#####. .#####. ..##... .#####. ....... .......",
        ".##.... .....## ##...## ##...## ..##... ##...## ....... .......",
        "##..... ....##. ##...## ##...## ..##... .....## ....... .......",
        "######. ...##.. .#####. ##...## ..##... ...###. ....... .......",
        "##...## ..##... ##...## .###### ..##... ..##... ....... .......",
        "##...## ..##... ##...## .....## ....... ..##... ....... .......",
        "##...## ..##... ##...## ....##. ....... ....... ....... ..##...",
        ".#####. ..##... .#####. .####.. ..##... ..##... ..##... .##...."}},
    {"-:'\"/()+", {
        "....... ....... ..##... .##.##. .....## ...##.. .##.... .......",
        "....... ....... ..##... .##.##. ....##. ..##... ..##... .......",
        "....... ..##... ....... ....... ....##. .##.... ...##.. ..##...",
        "....... ....... ....... ....... ...##.. .##.... ...##.. ..##...",
        ".#####. ....... ....... ....... ..##... .##.... ...##.. ######.",
        "....... ....... ....... ....... .##.... .##.... ...##.. ..##...",
        "....... ..##... ....... ....... .##.... ..##... ..##... ..##...",
        "....... ....... ....... ....... ##..... ...##.. .##.... ......."}},
    // Code page 437: 3 is the heart, 13 the note.
    {"=*&\x03\x0D;<>", {
        "....... ....... .###... .##.##. ...#### ....... ....##. .##....",
        "....... ##..##. ##.##.. ####### ...##.# ....... ...##.. ..##...",
        "######. .####.. ##.##.. ####### ...##.. ..##... ..##... ...##..",
        "....... ######. .###... ####### ...##.. ....... .##.... ....##.",
        "....... .####.. ####.## .#####. .####.. ....... ..##... ...##..",
        "######. ##..##. ##.###. ..###.. #####.. ....... ...##.. ..##...",
        "....... ....... ##..##. ...#... .###... ..##... ....##. .##....",
        "....... ....... .###.## ....... ....... .##.... ....... ......."}},
};
// clang-format on

// Every sheet row holds its block's glyphs exactly: 7 columns each, one blank column between.
constexpr bool sheet_is_well_formed() {
  for (const SheetBlock& block : kSheet) {
    // Eight characters need 8 * 8 - 1 = 63 columns, as no blank follows the last glyph.
    const std::size_t width = block.characters.size() * (kSheetColumns + 1) - 1;
    for (std::string_view row : block.rows) {
      // Comes before the column loop, so that row[x] there stays inside the row.
      if (row.size() != width) return false;
      // Visits columns 7, 15, 23 and so on. A drawing shifted by one column would put a dot or a
      // stroke there and be caught even if the row's length is right.
      for (std::size_t x = kSheetColumns; x < width; x += kSheetColumns + 1)
        if (row[x] != ' ') return false;
    }
  }
  return true;
}
// draw_sheet_glyph indexes the rows without a bounds check and relies on this, so a badly edited
// sheet stops the build instead of giving broken glyphs.
static_assert(sheet_is_well_formed(), "a sheet row does not match its block's characters");

// Code page 437's shades and blocks, drawn by rule: a row byte for each of the 16 rows.
struct RuledGlyph {
  std::uint8_t code;
  // Even and odd count from the top of the glyph, not from first_row, so shade patterns continue
  // unbroken between characters stacked one above the other.
  std::uint8_t even_row;  // rows 0, 2, 4 ...
  std::uint8_t odd_row;   // rows 1, 3, 5 ...
  int first_row;          // rows above it are blank
  // Inclusive: the upper half runs from row 0 to row 7 and the lower half from 8 to 15, so
  // together they fill the cell without overlap.
  int last_row;           // rows below it are blank
};

// Unlike the sheet's glyphs, these may use all eight columns, so full blocks side by side join
// without a gap. The shades light two, four and six pixels of each row of eight: 0x88 is 10001000,
// 0xAA is 10101010 and 0x77 is 01110111. The odd row's pattern is offset from the even one, which
// breaks up vertical stripes.
constexpr RuledGlyph kRuled[] = {
    {176, 0x88, 0x22, 0, 15},  // light shade
    {177, 0xAA, 0x55, 0, 15},  // medium shade
    {178, 0x77, 0xDD, 0, 15},  // dark shade
    {219, 0xFF, 0xFF, 0, 15},  // full block
    {220, 0xFF, 0xFF, 8, 15},  // lower half
    {221, 0xF0, 0xF0, 0, 15},  // left half
    {222, 0x0F, 0x0F, 0, 15},  // right half
    {223, 0xFF, 0xFF, 0, 7},   // upper half
    {254, 0x7C, 0x7C, 4, 11},  // small square
};

// Turns one drawing into 16 bytes of the font. For B, slot 1 of the first block, reading starts at
// column 8; the top row "######." becomes 0xFC and goes to bytes 1056 and 1057, since 66 * 16 =
// 1056.
void draw_sheet_glyph(FontGlyphs& font, std::uint8_t code, const SheetBlock& block,
                      std::size_t slot) {
  const std::size_t column = slot * (kSheetColumns + 1);
  for (int row = 0; row < kSheetRows; ++row) {
    std::uint8_t bits = 0;
    for (int x = 0; x < kSheetColumns; ++x) {
      // Column 0 maps to bit 7, the leftmost pixel. Any character other than '#' leaves its bit
      // clear.
      if (block.rows[row][column + static_cast<std::size_t>(x)] == '#')
        bits = static_cast<std::uint8_t>(bits | (0x80 >> x));
    }
    const std::size_t at = std::size_t{code} * kFontHeight + static_cast<std::size_t>(2 * row);
    // The same byte goes into two glyph rows, which makes the 8 drawn rows fill all 16.
    font[at] = bits;
    font[at + 1] = bits;
  }
}

// Copies what the font holds at this moment, so `from` has to be drawn before the call.
void copy_glyph(FontGlyphs& font, std::uint8_t to, std::uint8_t from) {
  for (std::size_t row = 0; row < kFontHeight; ++row)
    font[std::size_t{to} * kFontHeight + row] = font[std::size_t{from} * kFontHeight + row];
}

}  // namespace

FontGlyphs display_font() {
  // The braces zero the whole array, which is what leaves codes without a drawing blank.
  FontGlyphs font{};
  for (const SheetBlock& block : kSheet) {
    for (std::size_t slot = 0; slot < block.characters.size(); ++slot)
      draw_sheet_glyph(font, static_cast<std::uint8_t>(block.characters[slot]), block, slot);
  }
  // Has to follow the sheet loop, because it copies finished capitals: 'a' (97) takes the 16 rows
  // of 'A' (65). The sheet itself lists no small letters.
  for (char c = 'a'; c <= 'z'; ++c)
    copy_glyph(font, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c - 'a' + 'A'));
  // The codes here start at 176, above every code on the sheet, so this pass overwrites none of
  // the letters or signs. Rows outside first_row to last_row keep their zeros.
  for (const RuledGlyph& g : kRuled) {
    for (int row = g.first_row; row <= g.last_row; ++row)
      font[std::size_t{g.code} * kFontHeight + static_cast<std::size_t>(row)] =
          row % 2 == 0 ? g.even_row : g.odd_row;
  }
  return font;
}

// Looks in the same two tables that display_font draws from, so a glyph added to either counts
// here without further change. The space is in neither table and gives false, although its blank
// glyph is usable.
bool display_font_draws(std::uint8_t c) {
  // The same folding as the copy loop in display_font: 'q' (113) is looked up as 'Q' (81). The two
  // have to stay in step.
  if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
  for (const SheetBlock& block : kSheet) {
    // Code 0 is not found either, since a string_view made from a literal leaves out the
    // terminating null.
    if (block.characters.find(static_cast<char>(c)) != std::string_view::npos) return true;
  }
  for (const RuledGlyph& g : kRuled) {
    if (g.code == c) return true;
  }
  return false;
}

}  // namespace mode13::tour
