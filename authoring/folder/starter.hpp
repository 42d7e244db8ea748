#pragma once

// The starter show that 'mode13 new' writes: a picture with a cycling range, a script of coloured
// text and a short tune, ready to play and to change.

#include <filesystem>
#include <string_view>

#include "content/show_content.hpp"

namespace mode13::authoring {

// The starter picture: the sky above this row, the floor from it down.
inline constexpr int kStarterHorizonRow = 128;

// The starter picture's palette.
inline constexpr int kStarterSkyFirst = 16;    // 64 entries, top of the sky to the horizon
inline constexpr int kStarterFloorFirst = 80;  // 16, far to near
inline constexpr int kStarterGridFirst = 96;   // 16, far to near
inline constexpr int kStarterSunFirst = 160;   // 16, the rings the cycling rotates
inline constexpr int kStarterTextFirst = 200;  // 39, the text's colour ramp
inline constexpr int kStarterTextCount = 39;
inline constexpr int kStarterStarFirst = 250;  // 6

Picture starter_picture();

extern const std::string_view kStarterScript;
extern const std::string_view kStarterTune;

// Writes the starter folder `dir`, which must not exist or be an empty folder. Throws
// std::runtime_error when it cannot, leaving nothing behind.
void write_starter_show(const std::filesystem::path& dir);

}  // namespace mode13::authoring
