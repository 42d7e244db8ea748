// A 320x200 PNG taken as it is: an indexed one keeps its indices, a colour one of at most 256
// colours is numbered.

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "authoring/picture/picture_file.hpp"
#include "authoring/picture/png_reading.hpp"

namespace mode13::authoring {

namespace {

// What the decoder found. It lives in the caller's frame, so nothing in it is clobbered by the
// jump out of a failing libpng call.
struct DecodedPng {
  PngSource src;
  std::vector<std::uint8_t> rows;  // 8-bit indices, or 8-bit RGB triples
  std::vector<png_bytep> row_pointers;
  std::size_t row_bytes = 0;
  int last_pass = 0;
  png_uint_32 width = 0, height = 0;
  bool indexed = false;
  std::vector<png_color> palette;
};

// setjmp's value when the picture's last row has been read.
constexpr int kRowsComplete = 2;

// Called for every row once libpng has decoded it, before it is put in place. The last row of
// the last pass is the whole last row of the picture (non-interlaced, or Adam7's seventh pass,
// which holds every pixel of the odd rows); it is taken here and the reading ends, so that whatever
// compressed data follows (a stream that inflates to gigabytes) is never inflated.
void take_last_row(png_structp png, png_row_infop row, png_bytep data) {
  auto* d = static_cast<DecodedPng*>(png_get_user_transform_ptr(png));
  if (png_get_current_pass_number(png) != d->last_pass ||
      png_get_current_row_number(png) != kScreenHeight - 1)
    return;
  std::memcpy(d->row_pointers[kScreenHeight - 1], data, std::min(d->row_bytes, row->rowbytes));
  png_longjmp(png, kRowsComplete);
}

// Decodes a 320x200 PNG into `d`; false with d.src.error set when the file is damaged. Leaves
// d.rows empty when the size is another.
bool decode_screen_png(DecodedPng& d) {
  png_structp png = nullptr;
  png_infop info = nullptr;
  if (!start_png_reading(d.src, png, info)) return false;
  if (const int jumped = setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (jumped == kRowsComplete) return true;
    if (d.src.error.empty()) d.src.error = "damaged PNG";
    return false;
  }
  // The picture is 320x200; a header asking for far more is refused before any allocation.
  png_set_user_limits(png, 4096, 4096);
  png_read_info(png, info);
  int bit_depth = 0, colour_type = 0;
  png_get_IHDR(png, info, &d.width, &d.height, &bit_depth, &colour_type, nullptr, nullptr, nullptr);
  if (d.width == kScreenWidth && d.height == kScreenHeight) {
    d.indexed = colour_type == PNG_COLOR_TYPE_PALETTE;
    if (d.indexed) {
      png_set_packing(png);  // 1, 2 and 4-bit indices to one byte each, values unchanged
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      d.palette.assign(colours, colours + count);
    } else {
      png_set_strip_16(png);
      png_set_strip_alpha(png);
      if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
      }
    }
    const int passes = png_set_interlace_handling(png);
    d.last_pass = passes - 1;
    png_set_read_user_transform_fn(png, take_last_row);
    png_set_user_transform_info(png, &d, 0, 0);
    png_read_update_info(png, info);
    d.row_bytes = d.indexed ? kScreenWidth : kScreenWidth * 3;
    d.rows.resize(d.row_bytes * kScreenHeight);
    d.row_pointers.resize(kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) d.row_pointers[y] = d.rows.data() + y * d.row_bytes;
    png_read_image(png, d.row_pointers.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

AsIs read_png_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics) {
  if (const std::string problem = png_palette_chunk_problem(bytes); !problem.empty()) {
    diagnostics.error({shown_name}, problem);
    return AsIs::failed;
  }
  if (const auto header = png_header(bytes);
      header && (header->width != kScreenWidth || header->height != kScreenHeight))
    return AsIs::other;
  DecodedPng d;
  d.src.bytes = bytes;
  if (!decode_screen_png(d)) {
    diagnostics.error({shown_name}, d.src.error);
    return AsIs::failed;
  }
  if (d.rows.empty()) return AsIs::other;
  if (!d.indexed) return number_colours(d.rows, out) ? AsIs::taken : AsIs::other;
  out.picture.palette.fill(0);
  for (std::size_t i = 0; i < d.palette.size() && i < kPaletteEntries; ++i)
    set_entry_8(out.picture, static_cast<int>(i), d.palette[i].red, d.palette[i].green,
                d.palette[i].blue);
  std::copy(d.rows.begin(), d.rows.end(), out.picture.pixels.begin());
  out.numbered_colours = false;
  return AsIs::taken;
}

}  // namespace mode13::authoring
