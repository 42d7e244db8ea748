#pragma once

// The ShowContent package: everything a show displays and plays, and the settings that its script
// changes while it runs. The struct is laid out byte for byte as the payload of a content image
// (no padding, little-endian words), so the image and the running show share one layout.

#include <array>
#include <cstddef>
#include <cstdint>

#include "content/little_endian.hpp"
#include "content/screen.hpp"
#include "content/song_area.hpp"  // Song: the song area and its NoteRecords

namespace mode13 {

inline constexpr int kPaletteEntries = 256;

// 256 entries of red, green, blue; each component a 6-bit intensity 0-63.
using Palette = std::array<std::uint8_t, kPaletteEntries * 3>;

struct Picture {
  Palette palette;
  std::array<std::uint8_t, kPixelCount> pixels;  // 200 rows of 320, top row first
};

// Effect selectors, 8 bits each; widened to signed numbers before they pick an effect.
struct ShowOptions {
  std::uint8_t opening_effect;  // 0-3
  std::uint8_t entry_effect;    // 0-9
  std::uint8_t closing_effect;  // 0-10
};

inline constexpr int kCycleSlotCount = 16;

// Cycling modes: 1 rotates toward the lower index, 2 is off, every other value rotates toward the
// higher index.
inline constexpr std::uint8_t kCycleTowardLower = 1;
inline constexpr std::uint8_t kCycleOff = 2;

// Sixteen CycleSlots as five parallel arrays, in this order.
struct CycleTable {
  std::array<std::uint8_t, kCycleSlotCount> first;
  std::array<std::uint8_t, kCycleSlotCount> last;
  std::array<std::int8_t, kCycleSlotCount> delay;
  std::array<std::uint8_t, kCycleSlotCount> mode;
  std::array<std::uint8_t, kCycleSlotCount> counter;
};

inline constexpr std::size_t kScriptSize = 7000;
using ScriptText = std::array<std::uint8_t, kScriptSize>;

inline constexpr int kFontCount = 8;
inline constexpr int kHighestFont = kFontCount - 1;
inline constexpr int kCustomFontSlots = 5;
inline constexpr int kFirstCustomFont = 3;  // slot s serves font number s + 3
inline constexpr std::size_t kCustomFontSlotSize = 4096;

// All heights first, then all selectors.
struct FontTable {
  std::array<U16le, kFontCount> height;
  std::array<U16le, kFontCount> rom_selector;  // only the low 8 bits count; 0 = custom slot
};

using CustomFontSlot = std::array<std::uint8_t, kCustomFontSlotSize>;

// A glyph cell is 32 rows of 8 columns; entry 8r + c belongs to row r, column c.
inline constexpr int kGlyphCellRows = 32;
inline constexpr int kGlyphCellColumns = 8;
inline constexpr std::size_t kGlyphCellSize = kGlyphCellRows * kGlyphCellColumns;
inline constexpr int kRampPatternCount = 9;

using RampPattern = std::array<std::uint8_t, kGlyphCellSize>;  // positions in the ramp list
using GlyphColourMap = std::array<std::uint8_t, kGlyphCellSize>;

inline constexpr int kMaskColourCount = 8;
using MaskColours = std::array<U16le, kMaskColourCount>;  // values above 255 match no colour

// The mask colour the shipped content holds eight times: above 255, so it masks nothing.
inline constexpr std::uint16_t kNoMaskColour = 277;

// Band motion: 0 moving down, 4 standing still, any other value moving up.
inline constexpr std::uint8_t kBandDown = 0;
inline constexpr std::uint8_t kBandUp = 1;
inline constexpr std::uint8_t kBandStill = 4;

struct ScrollBand {
  U16le band_y;       // screen row of the band's first row
  U16le band_top;     // upper turning row
  U16le band_bottom;  // lower turning row
  U16le clip_left;    // first screen column that shows text
  U16le clip_right;   // first column right of the text (exclusive)
  std::uint8_t band_motion;
};

inline constexpr std::size_t kClosingMessageSize = 64;
using ClosingMessage = std::array<std::uint8_t, kClosingMessageSize>;

struct ShowContent {
  ShowOptions options;
  Picture picture;
  CycleTable cycle_slots;
  ScriptText script;
  Song song;
  FontTable font_table;
  std::array<CustomFontSlot, kCustomFontSlots> custom_fonts;
  std::array<RampPattern, kRampPatternCount> ramp_patterns;
  std::array<std::uint8_t, kRampPatternCount> ramp_sizes;
  // Scroller settings.
  GlyphColourMap colour_map;
  U16le scroll_speed;  // pixels per frame: 2, 4 or 8
  U16le glyph_top;     // first glyph row within the 32-row cell
  std::uint8_t font_number;
  std::uint8_t double_height;  // 0 single height, any other value double
  U16le glyph_height;
  MaskColours mask_colours;
  ScrollBand band;
  std::uint8_t music_on;           // 0 silent, any other value playing
  ClosingMessage closing_message;  // scrambled with message_key until the opening effect ends
  U32le message_check;             // CRC-32 of the 64 plain message bytes
};

inline constexpr std::size_t kPayloadSize = 105036;
static_assert(sizeof(ShowContent) == kPayloadSize, "ShowContent must have the payload's layout");
static_assert(alignof(ShowContent) == 1);
// content/payload_fields.hpp holds every field to the offset the image format gives it.

}  // namespace mode13
