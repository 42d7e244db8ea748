#pragma once

// The show's whole state in one object: the ShowContent as shipped, the working values that each
// part of the show keeps beside it, and the two machine interfaces through which the show reaches
// the PC. Nothing here allocates; the player holds the one static instance, tests make their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "content/show_content.hpp"
#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"

namespace mode13 {

class ScriptObserver;  // script/script_observer.hpp

// The scroll band is 34 rows: a margin row, the 32-row glyph cell, a margin row.
inline constexpr int kBandRows = 34;
inline constexpr int kScrollAreaWidth = kScreenWidth + 8;  // 8 insertion columns at the right
inline constexpr int kGlyphColumnWidth = 8;

// Position of the character read last; 0xFFFF means before the first character.
struct ScriptReader {
  std::uint16_t read_index = 0xFFFF;
  // Characters the command processor may still read before it gives up looking for a character
  // to show; it starts at the script area's size at every call (see process_commands).
  std::uint16_t reads_left = 0;
  // Told what the reader takes each command's characters for; null in the show. A tool that
  // checks a script sets it to watch the show's own reading.
  ScriptObserver* observer = nullptr;
};

// One parameter's characters, including the character that ends it.
using ParamBuffer = std::array<std::uint8_t, 5>;

// 34 rows of 328 colour bytes; 0 is transparent.
using ScrollArea = std::array<std::uint8_t, kBandRows * kScrollAreaWidth>;

// 34 rows of 8 colour bytes: the column of one character.
using GlyphColumn = std::array<std::uint8_t, kBandRows * kGlyphColumnWidth>;

// 34 rows of 320 pixels, band row r being screen row band_y + r. Before the band first uses it,
// the opening slides keep their copy of the character generator (8192 bytes) in the same storage.
using CompositionBuffer = std::array<std::uint8_t, kBandRows * kScreenWidth>;
static_assert(sizeof(CompositionBuffer) >= kCharGeneratorSize);

// The fades' copy of the DAC; the colour-ramp commands keep the ramp list in its first bytes.
using WorkPalette = std::array<std::uint8_t, kPaletteEntries * 3>;

struct TunePlayer {
  std::uint16_t note_count = 0;
  std::uint16_t note_index = 0xFFFF;  // before the first note
  std::uint16_t tick_counter = 0;
  std::uint16_t off_tick = 0;
  std::uint16_t next_tick = 0;
};

struct Show {
  ShowContent content;

  ScriptReader script_reader;
  ParamBuffer param_buffer{};
  std::int16_t scroll_counter = 8;  // 8, so that the first scroller step renders a glyph
  ScrollArea scroll_area{};
  GlyphColumn glyph_column{};
  std::span<const std::uint8_t> glyph_source;  // set by select_font
  std::uint16_t shift_width = 0;               // set by select_font
  CompositionBuffer composition{};
  WorkPalette work_palette{};
  TunePlayer tune;
  TickHandler saved_tick_handler;

  VideoAdapter* video = nullptr;
  MachineServices* services = nullptr;
};

// The content image's 16-byte header.
struct ImageHeader {
  std::array<std::uint8_t, 8> magic;
  U16le version;
  U16le reserved;
  U32le payload_size;
};
static_assert(sizeof(ImageHeader) == 16);

inline constexpr ImageHeader kImageHeader = {
    {0x89, 'S', 'H', 'O', 'W', '\r', '\n', 0x1A}, 1, 0, kPayloadSize};

// The player's static data: the header, and right behind it the show whose content is the
// image's payload, so that the content image lies in the program exactly as in a .show file.
struct PlayerImage {
  ImageHeader header;
  Show show;
};

}  // namespace mode13
