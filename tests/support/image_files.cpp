/*
 * Builds image files in memory and returns their bytes as strings. PNGs go through libpng, whose
 * output callback appends to the string; single chunks are assembled by hand with zlib's CRC, and
 * PCX pictures are encoded here byte by byte.
 */
#include "support/image_files.hpp"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <stdexcept>

namespace mode13::testing {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// PNG stores its integers high byte first: 13 becomes 00 00 00 0D.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

}  // namespace

std::string png_file(int width, int height, int colour_type, int bit_depth,
                     const std::vector<std::uint8_t>& samples, const std::vector<Rgb8>& palette,
                     bool interlaced) {
  const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  const std::size_t row_samples = static_cast<std::size_t>(width) * channels;
  // A 4x2 RGB picture needs 24 samples; a mismatch throws before libpng reads any row.
  if (samples.size() != row_samples * height) throw std::logic_error("png_file: sample count");
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> colours;
  for (const Rgb8& c : palette) colours.push_back({c[0], c[1], c[2]});
  // libpng takes pointers to writable rows, so it gets a copy of the caller's samples.
  std::vector<std::uint8_t> rows(samples);
  std::vector<png_bytep> row_pointers;
  for (int y = 0; y < height; ++y) row_pointers.push_back(rows.data() + y * row_samples);
  // libpng reports an error by jumping back here. The vectors are built before this point, so the
  // jump bypasses none of their destructors.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png_file: libpng failed");
  }
  png_set_write_fn(png, &out, append_bytes, no_flush);
  png_set_IHDR(png, info, width, height, bit_depth, colour_type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_write_info(png, info);
  if (bit_depth < 8) png_set_packing(png);
  // Given all rows at once, this call makes the seven Adam7 passes itself when interlacing is on.
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string png_signature() {
  return std::string("\x89PNG\r\n\x1a\n", 8);
}

std::string png_chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  // The CRC covers the type and the data but not the length, and the length counts the data alone.
  const auto crc = static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

std::string pcx_file(const std::vector<std::uint8_t>& pixels, const std::vector<Rgb8>& palette,
                     int width, int height) {
  std::string out(128, '\0');
  // PCX words are stored low byte first: 319 becomes 3F 01.
  const auto word = [&](std::size_t at, int v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8 & 0xFF);
  };
  out[0] = 0x0A;  // ZSoft
  out[1] = 5;     // version 3.0 and later
  out[2] = 1;     // run-length encoded
  out[3] = 8;     // bits per pixel
  // The header holds the last column and row, not the size: 320 is stored as 319.
  word(8, width - 1);
  word(10, height - 1);
  word(12, 72);
  word(14, 72);
  out[65] = 1;  // planes
  // A stored line has an even number of bytes, so a width of 5 gives 6, the last one a zero pad.
  word(66, width + (width & 1));
  word(68, 1);
  for (int y = 0; y < height; ++y) {
    const int line = width + (width & 1);
    for (int x = 0; x < line;) {
      const std::uint8_t v = x < width ? pixels[y * width + x] : 0;
      int run = 1;
      // A count has six bits, so a run stops at 63, and also at the line's end. 100 equal pixels
      // become FF v, E5 v: 63, then 37.
      while (x + run < line && run < 63 && (x + run < width ? pixels[y * width + x + run] : 0) == v)
        ++run;
      // A byte of C0 or more would be read as a count, so even a single one gets the prefix C1.
      if (run > 1 || v >= 0xC0) out += static_cast<char>(0xC0 | run);
      out += static_cast<char>(v);
      x += run;
    }
  }
  // This marker precedes the 768 palette bytes; missing colours are filled with black.
  out += '\x0C';
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k)
      out += static_cast<char>(i < static_cast<int>(palette.size()) ? palette[i][k] : 0);
  return out;
}

}  // namespace mode13::testing
