/*
 * Feeds libpng from bytes in memory and carries its failures out to the caller. One PngSource
 * holds both the read position and the message, so it must outlive the read struct that points at
 * it. After start_png_reading a caller sets its own setjmp point, since later failures jump there.
 * The palette and header checks work on the raw bytes and need no decoder.
 */
#include "authoring/picture/png_reading.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "content/show_content.hpp"

namespace mode13::authoring {

namespace {

// libpng's message ("IDAT: incorrect data check", "PLTE: CRC error", ...) said in our words: which
// chunk is damaged and how, as far as the message tells.
std::string damage_of(std::string_view message) {
  std::string chunk;
  // "IDAT: incorrect data check" splits into the chunk IDAT and "incorrect data check". The length
  // is tested first because substr throws when its start lies past the end.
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

// The top byte is widened before its shift, as 255 << 24 does not fit an int. The bytes 0, 0, 1,
// 64 give 256 + 64 = 320.
std::uint32_t big_endian_32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The largest chunk libpng may hold in memory, and how many it may keep: a picture needs none but
// its header, palette and pixels, which it reads in pieces.
constexpr png_alloc_size_t kMostChunkBytes = 1 << 20;
constexpr png_uint_32 kMostKeptChunks = 16;

}  // namespace

void png_read_from_source(png_structp png, png_bytep data, png_size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // pos stays within the size, so this subtraction cannot wrap, where pos + length might.
  if (src->bytes.size() - src->pos < length) {
    src->error = "truncated: the file ends after " + std::to_string(src->bytes.size()) +
                 " bytes, in the middle of a chunk";
    // Jumps away, so the copy below is not reached; the message set above survives because the
    // error callback fills in an empty one only.
    png_error(png, "truncated");
  }
  std::memcpy(data, src->bytes.data() + src->pos, length);
  src->pos += length;
}

void png_error_to_source(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  if (src->error.empty()) src->error = damage_of(message);
  png_longjmp(png, 1);
}

void png_ignore_warning(png_structp, png_const_charp) {}

bool start_png_reading(PngSource& source, png_structp& png, png_infop& info) {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, png_error_to_source,
                               png_ignore_warning);
  info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    source.error = "cannot start the PNG decoder";
    return false;
  }
  png_set_read_fn(png, &source, png_read_from_source);
  png_set_chunk_malloc_max(png, kMostChunkBytes);
  png_set_chunk_cache_max(png, kMostKeptChunks);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  return true;
}

std::string png_palette_chunk_problem(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 8;  // after the signature
  // A chunk without data takes 12 bytes: length, type and CRC, four each.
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
    // A length that runs past the file ends the walk; a PLTE has been judged by its declared
    // length before this.
    if (length > bytes.size() - pos - 12) return {};
    pos += 12 + length;
  }
  return {};
}

std::optional<PngHeader> png_header(std::span<const std::uint8_t> bytes) {
  // Signature (8), length (4) and type (4) put the width at 16, the height at 20 and the interlace
  // byte at 28, hence 29 bytes.
  if (bytes.size() < 29 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return PngHeader{big_endian_32(bytes.data() + 16), big_endian_32(bytes.data() + 20),
                   bytes[28] != 0};
}

}  // namespace mode13::authoring
