/*
 * Builds small image files in memory and returns each as a byte string. PNG, JPEG and GIF go
 * through their libraries, while PCX and loose PNG chunks are put together by hand. The PNG and
 * GIF writers hand the library a pointer to the result string and a callback that appends to it;
 * the JPEG writer lets the library fill a buffer and copies that at the end. No state is shared
 * between calls.
 */
#include "support/image_files.hpp"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <stdexcept>

namespace mode13::testing {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but with a null here libpng would fall back on its own flush, which
// takes the output pointer for a FILE.
void no_flush(png_structp) {}

// Most significant byte first, the order PNG uses: 13 becomes 00 00 00 0D.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

}  // namespace

// Samples come one to a byte at depths up to 8, row by row from the top, three per pixel for RGB
// and one for grey or palette images.
std::string png_file(int width, int height, int colour_type, int bit_depth,
                     const std::vector<std::uint8_t>& samples, const std::vector<Rgb8>& palette,
                     bool interlaced) {
  const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  const std::size_t row_samples = static_cast<std::size_t>(width) * channels;
  if (samples.size() != row_samples * height) throw std::logic_error("png_file: sample count");
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> colours;
  for (const Rgb8& c : palette) colours.push_back({c[0], c[1], c[2]});
  std::vector<std::uint8_t> rows(samples);
  std::vector<png_bytep> row_pointers;
  for (int y = 0; y < height; ++y) row_pointers.push_back(rows.data() + y * row_samples);
  // libpng reports an error by jumping back here with a nonzero result. The string and vectors are
  // all made above, so the jump skips none of their destructors.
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
  // Below 8 bits libpng packs the samples itself: at depth 1, eight input bytes become one.
  if (bit_depth < 8) png_set_packing(png);
  // Takes all rows at once because Adam7 goes over them in several passes.
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string png_signature() {
  return std::string("\x89PNG\r\n\x1a\n", 8);
}

// The length counts the data alone, while the CRC covers type and data. An IEND chunk without data
// is thus 12 bytes: length, type and CRC.
std::string png_chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = static_cast<std::uint32_t>(
      ::crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

std::string pcx_file(const std::vector<std::uint8_t>& pixels, const std::vector<Rgb8>& palette,
                     int width, int height) {
  std::string out(128, '\0');
  const auto word = [&](std::size_t at, int v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8 & 0xFF);
  };
  out[0] = 0x0A;  // ZSoft
  out[1] = 5;     // version 3.0 and later
  out[2] = 1;     // run-length encoded
  out[3] = 8;     // bits per pixel
  // The header holds the last column and row, not the size: width 320 is stored as 319, bytes 3F
  // 01.
  word(8, width - 1);
  word(10, height - 1);
  word(12, 72);
  word(14, 72);
  out[65] = 1;  // planes
  // A stored line has an even number of bytes, so width 5 takes 6, the last one a zero.
  word(66, width + (width & 1));
  word(68, 1);
  for (int y = 0; y < height; ++y) {
    const int line = width + (width & 1);
    for (int x = 0; x < line;) {
      const std::uint8_t v = x < width ? pixels[y * width + x] : 0;
      int run = 1;
      // A run stops at the line's end and at 63, the most that the count's six bits hold.
      while (x + run < line && run < 63 && (x + run < width ? pixels[y * width + x + run] : 0) == v)
        ++run;
      // A byte from C0h up reads as a count, so such a pixel needs one even when it stands alone:
      // C5h becomes C1 C5, and five pixels of 7 become C5 07.
      if (run > 1 || v >= 0xC0) out += static_cast<char>(0xC0 | run);
      out += static_cast<char>(v);
      x += run;
    }
  }
  out += '\x0C';
  // Missing colours are written as black, so the marker and palette always fill the last 769
  // bytes, where readers look for them.
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k)
      out += static_cast<char>(i < static_cast<int>(palette.size()) ? palette[i][k] : 0);
  return out;
}

std::string jpeg_file(int width, int height, int components,
                      const std::vector<std::uint8_t>& samples, bool progressive, int orientation) {
  if (samples.size() != static_cast<std::size_t>(width) * height * components)
    throw std::logic_error("jpeg_file: sample count");
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on the input colour space set above, and they reset the scan script, so
  // the progressive choice has to follow.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // Markers must go in after the start and before the first scanline. The value fills the first
  // two of its four bytes: orientation 6 is 00 06 00 00. Zero leaves the Exif block out.
  if (orientation != 0) {
    // A big-endian TIFF header, one directory of one entry: tag 0112h, SHORT, count 1.
    const unsigned char exif[] = {'E',  'x',
                                  'i',  'f',
                                  0,    0,
                                  'M',  'M',
                                  0,    42,
                                  0,    0,
                                  0,    8,
                                  0,    1,
                                  0x01, 0x12,
                                  0,    3,
                                  0,    0,
                                  0,    1,
                                  0,    static_cast<unsigned char>(orientation),
                                  0,    0,
                                  0,    0,
                                  0,    0};
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
  }
  std::vector<std::uint8_t> row;
  // libjpeg advances next_scanline with each row it takes, which ends the loop.
  while (c.next_scanline < c.image_height) {
    const std::size_t at = std::size_t{c.next_scanline} * width * components;
    row.assign(samples.begin() + static_cast<std::ptrdiff_t>(at),
               samples.begin() + static_cast<std::ptrdiff_t>(at + std::size_t(width) * components));
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // Buffer and size are final only after the finish call. The buffer is the caller's, so it is
  // copied and then freed separately from the compressor.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return out;
}

namespace {

// giflib takes any count other than the requested length as a failed write.
int append_gif(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

}  // namespace

// Every frame repeats the same pixels at the same place. The palette size must be a power of two
// from 2 to 256, or giflib makes no colour map.
std::string gif_file(int screen_w, int screen_h, int left, int top, int w, int h,
                     const std::vector<std::uint8_t>& indices, const std::vector<Rgb8>& palette,
                     int transparent, bool interlaced, int frames) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_gif, &error);
  std::vector<GifColorType> colours;
  for (const Rgb8& c : palette) colours.push_back({c[0], c[1], c[2]});
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  // Set before the screen descriptor, since the version stamp is written along with it.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, screen_w, screen_h, 8, 0, map);
  for (int f = 0; f < frames; ++f) {
    // A control block applies only to the next image, so each frame gets its own; a negative index
    // means no transparency.
    if (transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.TransparentColor = transparent;
      GifByteType ext[4];
      const size_t n = EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    }
    EGifPutImageDesc(gif, left, top, w, h, interlaced, nullptr);
    // Interlaced frames store every eighth row from 0, then from 4, every fourth from 2, every
    // second from 1.
    std::vector<int> order;
    // giflib stores lines in the order it is given them, so the interlacing is done here: 10 rows
    // go out as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    if (interlaced) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < h; y += step) order.push_back(y);
    } else {
      for (int y = 0; y < h; ++y) order.push_back(y);
    }
    for (const int y : order) {
      std::vector<GifPixelType> line(indices.begin() + y * w, indices.begin() + (y + 1) * w);
      EGifPutLine(gif, line.data(), w);
    }
  }
  // Closing writes the trailer, so the string is complete only now. The screen descriptor took a
  // copy of the map, which leaves this one to be freed here.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace mode13::testing
