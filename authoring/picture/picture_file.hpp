#pragma once

// A picture taken as it is: a file that is already the show's 320x200 picture of at most 256
// colours (an indexed PNG, GIF or 8-bit PCX keeps its indices; a colour PNG of at most 256
// colours is numbered). Every other image goes through the importer (picture_import.hpp).

#include <cstdint>
#include <span>
#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/picture/image_decoders.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

struct PictureFile {
  Picture picture{};
  // True when the file held colours rather than palette indices, so that the palette's order is
  // the order in which the colours first appear (rows top to bottom, each left to right).
  bool numbered_colours = false;
};

// What a reader of a picture taken as it is makes of a file.
enum class AsIs : std::uint8_t {
  taken,   // `out` holds the picture
  other,   // a good file of another size or of more colours: for the importer; nothing reported
  failed,  // damaged: one error reported under the file's name
};

// An indexed PNG (bit depth 1-8, indices kept as they are) or a true-colour or grey PNG of at
// most 256 colours after rounding to 6 bits. Palette entries the file does not give are black.
AsIs read_png_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics);
// An 8-bit PCX of one plane, with its 256-colour palette.
AsIs read_pcx_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics);
// A GIF whose first frame fills its 320x200 screen, with the frame's colour table.
AsIs read_gif_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics);

// The reader of `format` (a JPEG is never a picture as it is: `other`).
AsIs read_as_is(ImageFormat format, std::span<const std::uint8_t> bytes,
                const std::string& shown_name, PictureFile& out, Diagnostics& diagnostics);

// Entry `entry` of `picture`'s palette from 8-bit components, at the adapter's 6-bit levels.
void set_entry_8(Picture& picture, int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Gives every distinct 6-bit colour of `rgb` (kPixelCount triples of 8-bit components) a palette
// index in order of first appearance. False when there are more than 256.
bool number_colours(std::span<const std::uint8_t> rgb, PictureFile& out);

}  // namespace mode13::authoring
