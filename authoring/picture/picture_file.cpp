#include "authoring/picture/picture_file.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "io/palette_levels.hpp"

namespace mode13::authoring {

bool read_picture_file(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                       PictureFile& out, Diagnostics& diagnostics) {
  constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                         0x0D, 0x0A, 0x1A, 0x0A};
  constexpr std::uint8_t kPcxManufacturer = 0x0A;
  if (bytes.size() >= kPngSignature.size() &&
      std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
    return read_png_picture(bytes, shown_name, out, diagnostics);
  if (!bytes.empty() && bytes[0] == kPcxManufacturer)
    return read_pcx_picture(bytes, shown_name, out, diagnostics);
  diagnostics.error({shown_name}, "neither a PNG nor a PCX image",
                    "the picture is a 320x200 indexed PNG or 8-bit PCX");
  return false;
}

bool number_colours(std::span<const std::uint8_t> rgb, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics) {
  // Index of each 18-bit colour, or -1 while unseen.
  std::vector<std::int32_t> index_of(1 << 18, -1);
  int count = 0;
  for (std::size_t i = 0; i < kPixelCount; ++i) {
    const std::uint8_t r = io::level_8_to_6(rgb[3 * i]);
    const std::uint8_t g = io::level_8_to_6(rgb[3 * i + 1]);
    const std::uint8_t b = io::level_8_to_6(rgb[3 * i + 2]);
    const std::size_t key = static_cast<std::size_t>(r) << 12 | g << 6 | b;
    if (index_of[key] < 0) {
      if (count < kPaletteEntries) {
        out.picture.palette[3 * count] = r;
        out.picture.palette[3 * count + 1] = g;
        out.picture.palette[3 * count + 2] = b;
      }
      index_of[key] = count++;
    }
    out.picture.pixels[i] = static_cast<std::uint8_t>(index_of[key]);
  }
  if (count > kPaletteEntries) {
    diagnostics.error({shown_name},
                      "has " + std::to_string(count) +
                          " colours after rounding to the adapter's 6-bit levels; the palette "
                          "holds 256",
                      "reduce it to an indexed image of at most 256 colours; colour cycling "
                      "needs an indexed image anyway, since it rotates palette entries");
    return false;
  }
  out.numbered_colours = true;
  return true;
}

}  // namespace mode13::authoring
