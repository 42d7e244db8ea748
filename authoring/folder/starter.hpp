#pragma once

// The starter show that 'mode13 new' writes: a picture with a cycling range, a script of coloured
// text and a short tune, ready to play and to change.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/folder/folder_source.hpp"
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

// An author's own picture for the starter: the file's bytes, and its name for messages.
struct StarterPicture {
  std::string shown_name;
  std::vector<std::uint8_t> bytes;
};

// The author's picture cannot be made the show's: what() is the one line that says why
// ("holiday.jpg: error: ...").
class PictureRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The starter folder's files, named `name` in messages, and with `picture` the note of what was
// made of it (see write_starter_show). Throws PictureRefused.
struct StarterFolder {
  MemoryFolder folder;
  std::string note;
};
StarterFolder starter_folder(const std::filesystem::path& name,
                             const StarterPicture* picture = nullptr);

// Writes the starter folder `dir`, which must not exist or be an empty folder. With `picture`,
// the folder shows that picture instead of the drawn one (as picture.png, .jpg, .gif or .pcx,
// through a [picture] table that keeps the text's colours from it) and returns the note of what
// was made of it; the sun's cycling, which has nothing to rotate then, is off. Throws
// PictureRefused, or std::runtime_error when the folder cannot be written, leaving nothing
// behind.
std::string write_starter_show(const std::filesystem::path& dir,
                               const StarterPicture* picture = nullptr);

}  // namespace mode13::authoring
