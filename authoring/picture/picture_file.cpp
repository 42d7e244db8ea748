/*
 * Hands a file to the as-is reader of its format, and holds two palette helpers: set_entry_8 for a
 * file that brings a palette, number_colours for one that holds plain colours. Both store 6-bit
 * levels, three to an entry.
 */
#include "authoring/picture/picture_file.hpp"

#include <vector>

#include "io/palette_levels.hpp"

namespace mode13::authoring {

AsIs read_as_is(ImageFormat format, std::span<const std::uint8_t> bytes,
                const std::string& shown_name, PictureFile& out, Diagnostics& diagnostics) {
  switch (format) {
    case ImageFormat::png:
      return read_png_as_is(bytes, shown_name, out, diagnostics);
    case ImageFormat::pcx:
      return read_pcx_as_is(bytes, shown_name, out, diagnostics);
    case ImageFormat::gif:
      return read_gif_as_is(bytes, shown_name, out, diagnostics);
    case ImageFormat::jpeg:
      break;
  }
  return AsIs::other;
}

void set_entry_8(Picture& picture, int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  picture.palette[3 * entry] = io::level_8_to_6(r);
  picture.palette[3 * entry + 1] = io::level_8_to_6(g);
  picture.palette[3 * entry + 2] = io::level_8_to_6(b);
}

bool number_colours(std::span<const std::uint8_t> rgb, PictureFile& out) {
  // Index of each 18-bit colour, or -1 while unseen.
  std::vector<std::int32_t> index_of(1 << 18, -1);
  int count = 0;
  out.picture.palette.fill(0);
  for (std::size_t i = 0; i < kPixelCount; ++i) {
    const std::uint8_t r = io::level_8_to_6(rgb[3 * i]);
    const std::uint8_t g = io::level_8_to_6(rgb[3 * i + 1]);
    const std::uint8_t b = io::level_8_to_6(rgb[3 * i + 2]);
    // Six bits each: r = 1, g = 2, b = 3 gives 4096 + 128 + 3 = 4227, within the table's 262144
    // slots.
    const std::size_t key = static_cast<std::size_t>(r) << 12 | g << 6 | b;
    if (index_of[key] < 0) {
      // Reached at the 257th distinct colour, whose index would not fit a byte. `out` is by then
      // partly overwritten, so its picture must not be used.
      if (count == kPaletteEntries) return false;
      out.picture.palette[3 * count] = r;
      out.picture.palette[3 * count + 1] = g;
      out.picture.palette[3 * count + 2] = b;
      index_of[key] = count++;
    }
    out.picture.pixels[i] = static_cast<std::uint8_t>(index_of[key]);
  }
  out.numbered_colours = true;
  return true;
}

}  // namespace mode13::authoring
