#include "authoring/patches.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace mode13::authoring {

namespace {

struct FieldStart {
  std::size_t offset;
  std::string_view name;
};

constexpr std::array<FieldStart, 34> kFields = {{
    {offsetof(ShowContent, options.opening_effect), "options.opening_effect"},
    {offsetof(ShowContent, options.entry_effect), "options.entry_effect"},
    {offsetof(ShowContent, options.closing_effect), "options.closing_effect"},
    {offsetof(ShowContent, picture.palette), "picture.palette"},
    {offsetof(ShowContent, picture.pixels), "picture.pixels"},
    {offsetof(ShowContent, cycle_slots.first), "cycle_slots.first"},
    {offsetof(ShowContent, cycle_slots.last), "cycle_slots.last"},
    {offsetof(ShowContent, cycle_slots.delay), "cycle_slots.delay"},
    {offsetof(ShowContent, cycle_slots.mode), "cycle_slots.mode"},
    {offsetof(ShowContent, cycle_slots.counter), "cycle_slots.counter"},
    {offsetof(ShowContent, script), "script"},
    {offsetof(ShowContent, song), "song"},
    {offsetof(ShowContent, font_table.height), "font_table.height"},
    {offsetof(ShowContent, font_table.rom_selector), "font_table.rom_selector"},
    {offsetof(ShowContent, custom_fonts), "custom_fonts"},
    {offsetof(ShowContent, ramp_patterns), "ramp_patterns"},
    {offsetof(ShowContent, ramp_sizes), "ramp_sizes"},
    {offsetof(ShowContent, colour_map), "colour_map"},
    {offsetof(ShowContent, scroll_speed), "scroll_speed"},
    {offsetof(ShowContent, glyph_top), "glyph_top"},
    {offsetof(ShowContent, font_number), "font_number"},
    {offsetof(ShowContent, double_height), "double_height"},
    {offsetof(ShowContent, glyph_height), "glyph_height"},
    {offsetof(ShowContent, mask_colours), "mask_colours"},
    {offsetof(ShowContent, band.band_y), "band_y"},
    {offsetof(ShowContent, band.band_top), "band_top"},
    {offsetof(ShowContent, band.band_bottom), "band_bottom"},
    {offsetof(ShowContent, band.clip_left), "clip_left"},
    {offsetof(ShowContent, band.clip_right), "clip_right"},
    {offsetof(ShowContent, band.band_motion), "band_motion"},
    {offsetof(ShowContent, music_on), "music_on"},
    {offsetof(ShowContent, closing_message), "closing_message"},
    {offsetof(ShowContent, message_check), "message_check"},
    {kPayloadSize, ""},
}};

constexpr std::size_t kJoinGap = 8;

}  // namespace

std::string_view field_at(std::size_t offset) {
  const auto it = std::upper_bound(kFields.begin(), kFields.end(), offset,
                                   [](std::size_t o, const FieldStart& f) { return o < f.offset; });
  return it == kFields.begin() ? std::string_view{} : std::prev(it)->name;
}

std::vector<PayloadPatch> payload_differences(const ShowContent& built, const ShowContent& wanted) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(&built);
  const auto* b = reinterpret_cast<const std::uint8_t*>(&wanted);
  std::vector<PayloadPatch> patches;
  std::size_t i = 0;
  while (i < kPayloadSize) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    std::size_t end = i + 1, equal_run = 0;
    for (std::size_t j = end; j < kPayloadSize && equal_run < kJoinGap; ++j) {
      if (a[j] == b[j]) {
        ++equal_run;
      } else {
        equal_run = 0;
        end = j + 1;
      }
    }
    patches.push_back({i, std::vector<std::uint8_t>(b + i, b + end)});
    i = end;
  }
  return patches;
}

}  // namespace mode13::authoring
