// PCX pictures: ZSoft's format of the DOS paint programs, 8 bits per pixel in one plane, run-length
// encoded, with the 256-colour palette in the last 769 bytes (a 0Ch marker and 768 components).

#include <algorithm>
#include <vector>

#include "authoring/picture/picture_file.hpp"
#include "io/palette_levels.hpp"

namespace mode13::authoring {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBlockBytes = 1 + 768;
constexpr std::uint8_t kPaletteMarker = 0x0C;

// Header fields (offsets in bytes).
constexpr std::size_t kEncodingAt = 2;
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kWindowAt = 4;  // xmin, ymin, xmax, ymax, 16 bits each
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;

std::uint16_t word_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

bool read_pcx_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                      PictureFile& out, Diagnostics& diagnostics) {
  const auto fail = [&](std::string message) {
    diagnostics.error({shown_name}, std::move(message));
    return false;
  };
  if (bytes.size() < kHeaderBytes)
    return fail("truncated: " + std::to_string(bytes.size()) +
                " bytes, shorter than the 128-byte PCX header");
  const int bits = bytes[kBitsPerPixelAt];
  const int planes = bytes[kPlanesAt];
  if (bits != 8 || planes != 1)
    return fail("is a PCX of " + std::to_string(planes) + " plane(s) of " + std::to_string(bits) +
                " bits; the picture must be one plane of 8 bits per pixel (256 colours)");
  const int encoding = bytes[kEncodingAt];
  if (encoding > 1) return fail("unknown PCX encoding " + std::to_string(encoding));
  const int width = word_at(bytes, kWindowAt + 4) - word_at(bytes, kWindowAt) + 1;
  const int height = word_at(bytes, kWindowAt + 6) - word_at(bytes, kWindowAt + 2) + 1;
  if (width != kScreenWidth || height != kScreenHeight)
    return fail("is " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; the picture is 320x200");
  const std::size_t line_bytes = word_at(bytes, kBytesPerLineAt);
  if (line_bytes < kScreenWidth)
    return fail("header gives " + std::to_string(line_bytes) +
                " bytes per line, fewer than the 320 pixels of a row");
  if (bytes.size() < kHeaderBytes + kPaletteBlockBytes ||
      bytes[bytes.size() - kPaletteBlockBytes] != kPaletteMarker)
    return fail("has no 256-colour palette at its end (truncated, or not an 8-bit PCX)");

  // The pixel data runs from the header to the palette block: 200 lines of line_bytes each,
  // decoded as one stream, since some writers let a run carry on into the next line.
  const std::size_t data_end = bytes.size() - kPaletteBlockBytes;
  std::vector<std::uint8_t> lines(line_bytes * kScreenHeight);
  std::size_t pos = kHeaderBytes;
  for (std::size_t n = 0; n < lines.size();) {
    const auto truncated = [&] {
      return fail("truncated: the pixel data ends in row " + std::to_string(n / line_bytes) +
                  " of 200");
    };
    if (pos >= data_end) return truncated();
    std::uint8_t value = bytes[pos++];
    std::size_t count = 1;
    if (encoding == 1 && value >= 0xC0) {
      count = value & 0x3F;
      if (pos >= data_end) return truncated();
      value = bytes[pos++];
    }
    count = std::min(count, lines.size() - n);
    std::fill_n(lines.begin() + static_cast<std::ptrdiff_t>(n), count, value);
    n += count;
  }
  for (int y = 0; y < kScreenHeight; ++y)
    std::copy_n(lines.begin() + static_cast<std::ptrdiff_t>(y * line_bytes), kScreenWidth,
                out.picture.pixels.begin() + y * kScreenWidth);
  const std::uint8_t* palette = bytes.data() + data_end + 1;
  for (std::size_t i = 0; i < out.picture.palette.size(); ++i)
    out.picture.palette[i] = io::level_8_to_6(palette[i]);
  out.numbered_colours = false;
  return true;
}

}  // namespace mode13::authoring
