/*
 * Draws the tour's picture and font in memory and hands each to its authoring writer, picture
 * first, once the folders are there.
 */
#include "tools/gen-tour/tour_files.hpp"

#include <memory>

#include "authoring/folder/folder_files.hpp"
#include "authoring/font/font_file.hpp"
#include "io/file_errors.hpp"
#include "tools/gen-tour/tour_font.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13::tour {

void write_tour_files(const std::filesystem::path& dir) {
  const std::filesystem::path font = dir / kFontFile;
  // The font's parent is `dir`/fonts, so this one call also provides `dir` for the picture.
  io::create_folders(font.parent_path());
  const auto picture = std::make_unique<Picture>(tour_picture());
  authoring::write_picture_file(dir / kPictureFile, *picture);
  const FontGlyphs glyphs = display_font();
  authoring::write_binary_file(font, authoring::psf2_file(glyphs, kFontHeight));
}

}  // namespace mode13::tour
