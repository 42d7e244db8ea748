// A PNG of any colour type, bit depth and size through libpng, as rows of 8-bit RGBA: palettes
// and grey levels expanded, transparency as alpha, 16-bit samples rounded to 8. Rows go to the
// sink as libpng decodes them; only an interlaced image is held whole, since its last pass
// completes every row.

#include <csetjmp>
#include <vector>

#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/png_reading.hpp"

namespace mode13::authoring {

namespace {

// What outlives a jump out of libpng: it lives in the caller's frame.
struct PngDecoding {
  PngSource src;
  RowSink* sink = nullptr;
  const DecodeLimits* limits = nullptr;
  DecodeFailure* failure = nullptr;
  std::vector<std::uint8_t> pixels;  // one row, or the whole interlaced image
  std::vector<png_bytep> row_pointers;
};

// Each dimension as libpng's default limit has it.
constexpr png_uint_32 kMostSide = 1'000'000;

bool decode(PngDecoding& d) {
  png_structp png = nullptr;
  png_infop info = nullptr;
  if (!start_png_reading(d.src, png, info)) return false;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (d.src.error.empty()) d.src.error = "damaged PNG";
    return false;
  }
  png_set_user_limits(png, kMostSide, kMostSide);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &colour_type, &interlace, nullptr, nullptr);
  ImageInfo image;
  image.format = ImageFormat::png;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.alpha =
      (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  image.few_colours = colour_type == PNG_COLOR_TYPE_PALETTE ||
                      (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth <= 4);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t row_bytes = std::size_t{width} * 4;
  const std::size_t held = passes > 1 ? row_bytes * height : row_bytes;
  if (!size_within(image.width, image.height, held, *d.limits, ImageFormat::png, *d.failure)) {
    png_destroy_read_struct(&png, &info, nullptr);
    d.src.error.clear();
    return false;
  }
  d.sink->begin(image);
  d.pixels.resize(held);
  if (passes == 1) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, d.pixels.data(), nullptr);
      d.sink->row(static_cast<int>(y), d.pixels.data());
    }
  } else {
    d.row_pointers.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) d.row_pointers[y] = d.pixels.data() + y * row_bytes;
    png_read_image(png, d.row_pointers.data());
    for (png_uint_32 y = 0; y < height; ++y) d.sink->row(static_cast<int>(y), d.row_pointers[y]);
  }
  // Whatever follows the last row (more compressed data, text) is never read.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool decode_png(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure) {
  if (std::string problem = png_palette_chunk_problem(bytes); !problem.empty()) {
    failure.message = std::move(problem);
    return false;
  }
  // The header judged before libpng allocates anything for it.
  if (const auto header = png_header(bytes)) {
    const std::uint64_t row_bytes = std::uint64_t{header->width} * 4;
    if (!size_within(static_cast<int>(std::min<std::uint32_t>(header->width, 0x7FFFFFFF)),
                     static_cast<int>(std::min<std::uint32_t>(header->height, 0x7FFFFFFF)),
                     header->interlaced ? row_bytes * header->height : row_bytes, limits,
                     ImageFormat::png, failure))
      return false;
  }
  PngDecoding d;
  d.src.bytes = bytes;
  d.sink = &sink;
  d.limits = &limits;
  d.failure = &failure;
  if (decode(d)) return true;
  if (failure.message.empty()) failure.message = d.src.error;
  return false;
}

}  // namespace mode13::authoring
