#pragma once

// What the two PNG readers share (the 320x200 picture taken as it is, png_picture.cpp, and the
// image of any kind and size, png_decoder.cpp): libpng reading from memory, its errors said in
// Mode13's words, and the checks made on the chunks before libpng sees them.
//
// libpng reports errors by longjmp. Everything that outlives a failure lives in the caller's
// frame, and only libpng's own C frames are skipped by the jump, so no C++ object is left
// half-destroyed.

#include <png.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace mode13::authoring {

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  std::string error;  // what is wrong, in our words
};

// libpng's read, error and warning callbacks for a PngSource.
void png_read_from_source(png_structp png, png_bytep data, png_size_t length);
void png_error_to_source(png_structp png, png_const_charp message);
void png_ignore_warning(png_structp png, png_const_charp message);

// A read struct and its info struct on `source`, with the limits that every reader sets: chunks
// of at most a megabyte held, every ancillary chunk skipped unread (text, colour profiles and the
// like; the picture needs none of them, and a damaged one may declare gigabytes). False when
// libpng cannot start.
bool start_png_reading(PngSource& source, png_structp& png, png_infop& info);

// libpng refuses a PLTE chunk of more than 256 entries with a terse "invalid"; this walk over the
// chunk headers finds it first and says what is wrong. Empty when nothing is found.
std::string png_palette_chunk_problem(std::span<const std::uint8_t> bytes);

// The width, height and interlace method that the header chunk gives, when the file starts with
// one.
struct PngHeader {
  std::uint32_t width = 0, height = 0;
  bool interlaced = false;
};
std::optional<PngHeader> png_header(std::span<const std::uint8_t> bytes);

}  // namespace mode13::authoring
