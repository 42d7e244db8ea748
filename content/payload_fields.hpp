#pragma once

// The content image's payload field by field, as the image format names and places them: the one
// table of the layout. Each row also gives where ShowContent holds the field, and the check below
// holds the two together, so the running show and the image share one layout byte for byte. The
// tools name the field of any payload offset from it (a patch's comment in show.toml).

#include <array>
#include <cstddef>
#include <string_view>

#include "content/show_content.hpp"

namespace mode13 {

struct PayloadField {
  std::string_view name;      // as the image format names it
  std::size_t offset;         // from the payload's first byte, as the format places it
  std::size_t size;           // in bytes
  std::size_t member_offset;  // where ShowContent holds it
};

inline constexpr std::array<PayloadField, 33> kPayloadFields = {{
    {"options.opening_effect", 0, 1, offsetof(ShowContent, options.opening_effect)},
    {"options.entry_effect", 1, 1, offsetof(ShowContent, options.entry_effect)},
    {"options.closing_effect", 2, 1, offsetof(ShowContent, options.closing_effect)},
    {"picture.palette", 3, 768, offsetof(ShowContent, picture.palette)},
    {"picture.pixels", 771, 64000, offsetof(ShowContent, picture.pixels)},
    {"cycle_slots.first", 64771, 16, offsetof(ShowContent, cycle_slots.first)},
    {"cycle_slots.last", 64787, 16, offsetof(ShowContent, cycle_slots.last)},
    {"cycle_slots.delay", 64803, 16, offsetof(ShowContent, cycle_slots.delay)},
    {"cycle_slots.mode", 64819, 16, offsetof(ShowContent, cycle_slots.mode)},
    {"cycle_slots.counter", 64835, 16, offsetof(ShowContent, cycle_slots.counter)},
    {"script", 64851, 7000, offsetof(ShowContent, script)},
    {"song", 71851, 10000, offsetof(ShowContent, song)},
    {"font_table.height", 81851, 16, offsetof(ShowContent, font_table.height)},
    {"font_table.rom_selector", 81867, 16, offsetof(ShowContent, font_table.rom_selector)},
    {"custom_fonts", 81883, 20480, offsetof(ShowContent, custom_fonts)},
    {"ramp_patterns", 102363, 2304, offsetof(ShowContent, ramp_patterns)},
    {"ramp_sizes", 104667, 9, offsetof(ShowContent, ramp_sizes)},
    {"colour_map", 104676, 256, offsetof(ShowContent, colour_map)},
    {"scroll_speed", 104932, 2, offsetof(ShowContent, scroll_speed)},
    {"glyph_top", 104934, 2, offsetof(ShowContent, glyph_top)},
    {"font_number", 104936, 1, offsetof(ShowContent, font_number)},
    {"double_height", 104937, 1, offsetof(ShowContent, double_height)},
    {"glyph_height", 104938, 2, offsetof(ShowContent, glyph_height)},
    {"mask_colours", 104940, 16, offsetof(ShowContent, mask_colours)},
    {"band_y", 104956, 2, offsetof(ShowContent, band.band_y)},
    {"band_top", 104958, 2, offsetof(ShowContent, band.band_top)},
    {"band_bottom", 104960, 2, offsetof(ShowContent, band.band_bottom)},
    {"clip_left", 104962, 2, offsetof(ShowContent, band.clip_left)},
    {"clip_right", 104964, 2, offsetof(ShowContent, band.clip_right)},
    {"band_motion", 104966, 1, offsetof(ShowContent, band.band_motion)},
    {"music_on", 104967, 1, offsetof(ShowContent, music_on)},
    {"closing_message", 104968, 64, offsetof(ShowContent, closing_message)},
    {"message_check", 105032, 4, offsetof(ShowContent, message_check)},
}};

// Every field lies where the format places it, right behind the one before it, and the last one
// ends where the payload ends.
constexpr bool payload_fields_agree() {
  std::size_t next = 0;
  for (const PayloadField& f : kPayloadFields) {
    if (f.offset != next || f.member_offset != f.offset) return false;
    next = f.offset + f.size;
  }
  return next == kPayloadSize;
}
static_assert(payload_fields_agree(), "ShowContent must have the payload's layout");

// The name of the field that holds payload byte `offset`; empty past the payload.
constexpr std::string_view payload_field_at(std::size_t offset) {
  for (const PayloadField& f : kPayloadFields)
    if (offset >= f.offset && offset < f.offset + f.size) return f.name;
  return {};
}

}  // namespace mode13
