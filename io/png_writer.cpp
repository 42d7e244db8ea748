/*
 * Encodes pixels into a complete PNG in memory through libpng; the two file-writing functions pass
 * the bytes on only after that, so a failed encoding leaves the target path untouched. The public
 * functions check the buffer's length against the picture's size first, because encode_png derives
 * row pointers from it and libpng cannot tell where the buffer ends.
 */
#include "io/png_writer.hpp"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

#include "io/atomic_file.hpp"

namespace mode13::io {

namespace {

// The io pointer is the vector given to png_set_write_fn; libpng hands over its output piece by
// piece, in file order.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Passing null instead would select libpng's own flush, which takes the io pointer for a FILE*.
void flush_nothing(png_structp) {}

std::vector<std::uint8_t> encode_png(int width, int height, int colour_type,
                                     const std::uint8_t* rows, std::size_t row_bytes,
                                     const std::uint8_t* palette, PixelAspect aspect) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failures, as it is also null when png is; destroying a null png does
  // nothing.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("cannot start the PNG encoder");
  }
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> row_pointers(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    row_pointers[y] = const_cast<png_bytep>(rows + static_cast<std::size_t>(y) * row_bytes);
  // Declared before setjmp, like the other vectors, so that an error's jump does not pass over a
  // construction.
  std::vector<png_color> colours;
  // libpng reports errors by jumping back here with a nonzero result, so this branch frees its
  // structures for every failure below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    colours.resize(256);
    for (int i = 0; i < 256; ++i)
      colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    png_set_PLTE(png, info, colours.data(), 256);
  }
  // Either part being zero leaves the chunk out; a 320x200 picture at 4:3 gives 6 and 5.
  if (aspect.x && aspect.y) png_set_pHYs(png, info, aspect.x, aspect.y, PNG_RESOLUTION_UNKNOWN);
  png_set_rows(png, info, row_pointers.data());
  // Writes header, palette, rows and end in one call from what info holds, so everything must be
  // set before it.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  write_file_atomically(path, bytes.data(), bytes.size());
}

}  // namespace

std::vector<std::uint8_t> png_indexed_bytes(int width, int height,
                                            std::span<const std::uint8_t> pixels,
                                            std::span<const std::uint8_t, 768> palette,
                                            PixelAspect aspect) {
  // One byte per pixel: 320x200 needs exactly 64000, and the row length below is simply the width.
  if (pixels.size() != static_cast<std::size_t>(width) * height)
    throw std::logic_error("indexed PNG: pixel count does not match the size");
  return encode_png(width, height, PNG_COLOR_TYPE_PALETTE, pixels.data(), width, palette.data(),
                    aspect);
}

void write_png_indexed(const std::string& path, int width, int height,
                       std::span<const std::uint8_t> pixels,
                       std::span<const std::uint8_t, 768> palette, PixelAspect aspect) {
  write_bytes(path, png_indexed_bytes(width, height, pixels, palette, aspect));
}

void write_png_rgb(const std::string& path, int width, int height,
                   std::span<const std::uint8_t> rgb, PixelAspect aspect) {
  if (rgb.size() != static_cast<std::size_t>(width) * height * 3)
    throw std::logic_error("RGB PNG: byte count does not match the size");
  write_bytes(path, encode_png(width, height, PNG_COLOR_TYPE_RGB, rgb.data(),
                               static_cast<std::size_t>(width) * 3, nullptr, aspect));
}

}  // namespace mode13::io
