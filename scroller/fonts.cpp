#include "scroller/fonts.hpp"

namespace mode13 {

namespace {

constexpr std::uint16_t kCellRows = kGlyphCellRows;

// 328 - scroll_speed bytes per row; the shift moves them as 163, 162 or 160 two-byte words.
struct ShiftWidth {
  std::uint16_t scroll_speed;
  std::uint16_t bytes;
};
constexpr ShiftWidth kShiftWidths[] = {{2, 326}, {4, 324}, {8, 320}};

// Where the glyphs of `font` lie: a built-in font of the adapter for a non-zero selector (asked
// of the BIOS at every call), else the font's custom slot. Fonts 0-2 have no custom slot: with a
// zero selector they get no glyphs, and every character renders blank.
std::span<const std::uint8_t> glyph_table(const ShowContent& content, VideoAdapter& video,
                                          int font) {
  const auto selector = static_cast<std::uint8_t>(content.font_table.rom_selector[font]);
  if (selector != 0) return video.rom_font(selector);
  if (font < kFirstCustomFont) return {};
  return content.custom_fonts[font - kFirstCustomFont];
}

}  // namespace

// Only the three speeds have a width. Any other speed moves nothing: the text in the band stands
// still while characters are still taken at the pace the scroll counter gives.
std::uint16_t shift_width_for(std::uint16_t scroll_speed) {
  for (const ShiftWidth& entry : kShiftWidths)
    if (entry.scroll_speed == scroll_speed) return entry.bytes;
  return 0;
}

// A font number above 7 is taken modulo 8, like an index into the 8-entry font table that keeps
// its low three bits. A glyph taller than the 32-row cell (a height above 16 in double height)
// starts at cell row 0 and is cut at the cell's bottom when rendered. Heights that do not match
// the glyph table are made safe where the glyphs are read (render_glyph_column).
void select_font(Scroller& scroller, ShowContent& content, VideoAdapter& video) {
  const int font = content.font_number % kFontCount;
  scroller.glyph_source = glyph_table(content, video, font);
  std::uint16_t height = content.font_table.height[font];
  if (content.double_height != 0) height = static_cast<std::uint16_t>(2 * height);
  content.glyph_height = height;
  content.glyph_top =
      height <= kCellRows ? static_cast<std::uint16_t>((kCellRows - height) / 2) : 0;
  scroller.shift_width = shift_width_for(content.scroll_speed);
}

}  // namespace mode13
