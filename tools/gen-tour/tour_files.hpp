// The files that the tour's generator writes into the show folder.
#pragma once

#include <filesystem>

namespace mode13::tour {

// Names inside the show folder, as its show.toml gives them.
inline constexpr const char* kPictureFile = "picture.png";
inline constexpr const char* kFontFile = "fonts/display.psf";

// Writes the picture (an indexed PNG) and the display font (PSF2) into `dir`, making `dir` and
// its fonts folder if needed. Throws std::runtime_error when a file cannot be written.
void write_tour_files(const std::filesystem::path& dir);

}  // namespace mode13::tour
