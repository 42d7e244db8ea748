// PNG pictures through libpng.
//
// libpng reports errors by longjmp. Everything that outlives a failure (the rows, the message)
// lives in the caller's DecodedPng, and only libpng's own C frames are skipped by the jump, so no
// C++ object is left half-destroyed.

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/picture/picture_file.hpp"
#include "io/palette_levels.hpp"

namespace mode13::authoring {

namespace {

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  std::string error;  // libpng's message, or what the reader found
};

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (src->bytes.size() - src->pos < length) {
    src->error = "truncated: the file ends after " + std::to_string(src->bytes.size()) +
                 " bytes, in the middle of a chunk";
    png_error(png, "truncated");
  }
  std::memcpy(data, src->bytes.data() + src->pos, length);
  src->pos += length;
}

// libpng's message ("IDAT: incorrect data check", "PLTE: CRC error", ...) said in our words: which
// chunk is damaged and how, as far as the message tells.
std::string damage_of(std::string_view message) {
  std::string chunk;
  if (message.size() > 6 && message.substr(4, 2) == ": " &&
      std::all_of(message.begin(), message.begin() + 4,
                  [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); })) {
    chunk = std::string(message.substr(0, 4));
    message.remove_prefix(6);
  }
  if (chunk.empty()) return "damaged PNG: the file does not follow the format";
  if (message.find("CRC") != std::string_view::npos)
    return "damaged PNG: the " + chunk + " chunk's bytes do not match its CRC";
  if (chunk == "IDAT") return "damaged PNG: the compressed pixels (IDAT) do not decompress";
  return "damaged PNG: the " + chunk + " chunk is malformed";
}

void on_error(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  if (src->error.empty()) src->error = damage_of(message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

std::uint32_t big_endian_32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// libpng refuses a PLTE chunk of more than 256 entries with a terse "invalid"; this walk over the
// chunk headers finds it first and says what is wrong. Nothing else is judged here.
std::string palette_chunk_problem(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 8;  // after the signature
  while (bytes.size() >= pos && bytes.size() - pos >= 12) {
    const std::uint32_t length = big_endian_32(bytes.data() + pos);
    if (std::memcmp(bytes.data() + pos + 4, "PLTE", 4) == 0) {
      if (length % 3 != 0)
        return "the palette chunk is " + std::to_string(length) +
               " bytes long, not a whole number of colours";
      if (length / 3 > kPaletteEntries)
        return "the palette has " + std::to_string(length / 3) + " entries; at most 256 fit";
      return {};
    }
    if (length > bytes.size() - pos - 12) return {};
    pos += 12 + length;
  }
  return {};
}

// The width and height that the header chunk gives, when the file starts with one. libpng refuses
// a size beyond its limits with a terse "invalid"; this finds it first so the message can say it.
std::optional<std::pair<std::uint32_t, std::uint32_t>> header_size(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return std::pair{big_endian_32(bytes.data() + 16), big_endian_32(bytes.data() + 20)};
}

std::string size_problem(std::uint32_t width, std::uint32_t height) {
  return "is " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels; the picture is 320x200";
}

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

// The largest chunk libpng may hold in memory, and how many it may keep: the picture needs none
// but its header, palette and pixels, which it reads in pieces.
constexpr png_alloc_size_t kMostChunkBytes = 1 << 20;
constexpr png_uint_32 kMostKeptChunks = 16;

// Decodes a 320x200 PNG into `d`; false with d.src.error set when the file is damaged. Leaves
// d.rows empty when the size is wrong.
bool decode_png(DecodedPng& d) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d.src, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    d.src.error = "cannot start the PNG decoder";
    return false;
  }
  if (const int jumped = setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (jumped == kRowsComplete) return true;
    if (d.src.error.empty()) d.src.error = "damaged PNG";
    return false;
  }
  png_set_read_fn(png, &d.src, read_bytes);
  // The picture is 320x200; a header asking for far more is refused before any allocation.
  png_set_user_limits(png, 4096, 4096);
  png_set_chunk_malloc_max(png, kMostChunkBytes);
  png_set_chunk_cache_max(png, kMostKeptChunks);
  // Text, colour profiles, suggested palettes and every other ancillary chunk are skipped unread:
  // the picture needs none of them, and a damaged one may declare gigabytes.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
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

bool read_png_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                      PictureFile& out, Diagnostics& diagnostics) {
  if (const std::string problem = palette_chunk_problem(bytes); !problem.empty()) {
    diagnostics.error({shown_name}, problem);
    return false;
  }
  if (const auto size = header_size(bytes);
      size && (size->first != kScreenWidth || size->second != kScreenHeight)) {
    diagnostics.error({shown_name}, size_problem(size->first, size->second));
    return false;
  }
  DecodedPng d;
  d.src.bytes = bytes;
  if (!decode_png(d)) {
    diagnostics.error({shown_name}, d.src.error);
    return false;
  }
  if (d.rows.empty()) {
    diagnostics.error({shown_name}, size_problem(d.width, d.height));
    return false;
  }
  if (!d.indexed) return number_colours(d.rows, shown_name, out, diagnostics);
  out.picture.palette.fill(0);
  for (std::size_t i = 0; i < d.palette.size() && i < kPaletteEntries; ++i) {
    out.picture.palette[3 * i] = io::level_8_to_6(d.palette[i].red);
    out.picture.palette[3 * i + 1] = io::level_8_to_6(d.palette[i].green);
    out.picture.palette[3 * i + 2] = io::level_8_to_6(d.palette[i].blue);
  }
  std::copy(d.rows.begin(), d.rows.end(), out.picture.pixels.begin());
  out.numbered_colours = false;
  return true;
}

}  // namespace mode13::authoring
