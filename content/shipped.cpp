/*
 * Builds a complete starting ShowContent from constants, rules and one supplied picture.
 * fill_shipped_content clears the package and then overwrites it group by group, taking the ramps
 * from ramp_pattern and ramp_size and the closing text from shipped_message. The text is stored
 * scrambled beside a CRC of its plain form.
 */
#include "content/shipped.hpp"

#include <cstring>
#include <string_view>

#include "content/message.hpp"

namespace mode13 {

namespace {

constexpr std::string_view kShippedMessage =
    "Thanks for watching! Mode13 - pixels, palettes and a PC speaker.";
// shipped_message copies exactly this many bytes, so a shorter text would be read past its end.
static_assert(kShippedMessage.size() == kClosingMessageSize);

constexpr std::uint8_t kRampSizes[kRampPatternCount] = {32, 32, 8, 8, 38, 38, 38, 38, 18};

// The ramp-list position of glyph cell row r, column c in pattern p.
constexpr int ramp_position(int p, int r, int c) {
  switch (p) {
    case 0:
      return 31 - r;
    case 1:
      return r;
    case 2:
      return c;
    case 3:
      return 7 - c;
    case 4:
      // Cases 4 to 7 run diagonally from 0 at one corner (top left, top right, bottom left, bottom
      // right) to 38 at the opposite one.
      return r + c;
    case 5:
      return r + 7 - c;
    case 6:
      return 31 - r + c;
    case 7:
      return 38 - r - c;
    default:
      // Counts outward from the cell's centre: rows 15 and 16 with columns 3 and 4 give 0, row 0
      // column 0 gives 15 + 3 = 18.
      return (r < 16 ? 15 - r : r - 16) + (c < 4 ? 3 - c : c - 4);
  }
}

}  // namespace

RampPattern ramp_pattern(int p) {
  RampPattern pattern{};
  for (int r = 0; r < kGlyphCellRows; ++r)
    for (int c = 0; c < kGlyphCellColumns; ++c)
      pattern[r * kGlyphCellColumns + c] = static_cast<std::uint8_t>(ramp_position(p, r, c));
  return pattern;
}

std::uint8_t ramp_size(int p) {
  return kRampSizes[p];
}

ClosingMessage shipped_message() {
  ClosingMessage m{};
  std::memcpy(m.data(), kShippedMessage.data(), m.size());
  return m;
}

void fill_shipped_content(ShowContent& c, std::span<const std::uint8_t, kPictureSize> picture) {
  c = ShowContent{};
  c.options = {.opening_effect = 2, .entry_effect = 9, .closing_effect = 0};
  std::memcpy(&c.picture, picture.data(), kPictureSize);

  // Slot 0 rotates the colours 160-175 toward the higher index every frame; slots 1-15 are off.
  for (int s = 0; s < kCycleSlotCount; ++s) {
    c.cycle_slots.first[s] = 21;
    c.cycle_slots.last[s] = 21;
    c.cycle_slots.delay[s] = 21;
    c.cycle_slots.mode[s] = kCycleOff;
    c.cycle_slots.counter[s] = 0;
  }
  c.cycle_slots.first[0] = 160;
  c.cycle_slots.last[0] = 175;
  c.cycle_slots.delay[0] = 1;
  // Mode 0 is neither off nor toward lower, so it rotates upward; with delay 1 the counter reaches
  // its limit on every step.
  c.cycle_slots.mode[0] = 0;

  constexpr std::string_view kEnd = "[END]";
  std::memcpy(c.script.data(), kEnd.data(), kEnd.size());  // the rest stays 0; the song is all 0

  // Font 0 is the adapter's 8x8 font, 1 its 8x14 font, 2-7 its 8x16 font.
  for (int f = 0; f < kFontCount; ++f) {
    c.font_table.height[f] = f == 0 ? 8 : f == 1 ? 14 : 16;
    // A selector of 0 would pick a custom slot, and those are all zero here.
    c.font_table.rom_selector[f] = f == 0 ? 3 : f == 1 ? 2 : 6;
  }

  for (int p = 0; p < kRampPatternCount; ++p) {
    c.ramp_patterns[p] = ramp_pattern(p);
    c.ramp_sizes[p] = ramp_size(p);
  }

  c.scroll_speed = 4;
  c.glyph_top = 0;
  c.font_number = 0;
  c.double_height = 0;
  c.glyph_height = 0;
  for (auto& m : c.mask_colours) m = kNoMaskColour;

  c.band = {.band_y = 80,
            .band_top = 0,
            .band_bottom = 165,
            .clip_left = 0,
            .clip_right = 319,
            .band_motion = kBandStill};
  c.music_on = 0;

  const ClosingMessage plain = shipped_message();
  c.closing_message = scrambled(plain, message_key);
  // Taken over the plain bytes because check_message runs on the unscrambled text.
  c.message_check = crc32(plain);
}

}  // namespace mode13
