/*
 * Tells files apart by their leading bytes and routes the readable ones to their decoders.
 * image_format_of settles on one of four formats; when it finds none, what_the_file_looks_like
 * searches two signature tables, then tries the bytes as text, and returns a phrase for the error
 * message. decode_image hands bytes, limits and sink to the decoder of the given format.
 * size_within judges a header's dimensions against the limits, as the PNG decoder asks before it
 * sends any row to its sink. No state is kept between calls.
 */
#include "authoring/picture/picture_format.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace mode13::authoring {

namespace {

using namespace std::string_view_literals;

// The length test comes first, so a file shorter than offset plus signature gives false and memcmp
// never reads past its end.
bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  return bytes.size() >= at + magic.size() &&
         std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// Signatures of formats that Mode13 does not read, with their names.
struct Signature {
  // Held with its length, since some signatures contain NUL bytes; the sv literals in the tables
  // keep these, where a conversion from a plain C string would stop at the first one.
  std::string_view magic;
  std::size_t at;
  const char* what;
};

// Searched before kOtherFiles: a WebP file is a RIFF container with its own name at byte 8, so the
// more telling entry here must be tried before the general "RIFF" there.
constexpr std::array<Signature, 16> kOtherImages = {{
    {"WEBP"sv, 8, "a WebP image"},
    {"BM"sv, 0, "a BMP image"},
    {"II*\0"sv, 0, "a TIFF image"},
    {"MM\0*"sv, 0, "a TIFF image"},
    {"qoif"sv, 0, "a QOI image"},
    {"ftypavif"sv, 4, "an AVIF image"},
    {"ftypheic"sv, 4, "a HEIC image (as phones save photos)"},
    {"ftypheix"sv, 4, "a HEIC image (as phones save photos)"},
    {"ftypmif1"sv, 4, "a HEIF image (as phones save photos)"},
    {"\xFF\x0A"sv, 0, "a JPEG XL image"},
    {"\0\0\0\x0CJXL "sv, 0, "a JPEG XL image"},
    {"\0\0\0\x0CjP  "sv, 0, "a JPEG 2000 image"},
    {"8BPS"sv, 0, "a Photoshop document"},
    {"\0\0\1\0"sv, 0, "a Windows icon"},
    {"gimp xcf"sv, 0, "a GIMP document"},
    {"FORM"sv, 0, "an IFF file (an Amiga picture or sound)"},
}};

// The ELF signature is written as two literals because a hex escape takes in every hex digit after
// it: joined up, the E would become part of the escape.
constexpr std::array<Signature, 8> kOtherFiles = {{
    {"%PDF"sv, 0, "a PDF document"},
    {"PK\3\4"sv, 0, "a ZIP archive (an office document, perhaps)"},
    {"\x1F\x8B"sv, 0, "a gzip archive"},
    {"RIFF"sv, 0, "a RIFF file (a sound or video)"},
    {"ID3"sv, 0, "an MP3 sound"},
    {"OggS"sv, 0, "an Ogg sound or video"},
    {"\x7F"
     "ELF"sv,
     0, "a program"},
    {"\x89SHOW\r\n\x1A"sv, 0, "a Mode13 content image (.show)"},
}};

// Whether the bytes read as text: UTF-8 (or ASCII) without control characters but the usual
// white space.
bool looks_like_text(std::span<const std::uint8_t> bytes) {
  // The first 4096 bytes decide, which bounds the work on a large file.
  const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = bytes[i];
    // Bytes from 0x80 up pass without a look at whether they form valid UTF-8 sequences.
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f') return false;
    if (c == 0x7F) return false;
  }
  // No bytes at all do not count as text.
  return n > 0;
}

}  // namespace

// The formats with longer signatures are tried first; PCX has just two bytes to go by, so it comes
// last. An empty or very short span falls through to nullopt.
std::optional<ImageFormat> image_format_of(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, "\x89PNG\r\n\x1A\n")) return ImageFormat::png;
  if (starts_with(bytes, "\xFF\xD8\xFF")) return ImageFormat::jpeg;
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return ImageFormat::gif;
  // ZSoft's manufacturer byte, then a version of 0-5.
  if (bytes.size() >= 2 && bytes[0] == 0x0A && bytes[1] <= 5) return ImageFormat::pcx;
  return std::nullopt;
}

// The result completes a sentence that begins with the file's name: import_picture puts "is "
// before it. The signatures are tried before the text test because several, such as "%PDF", are
// themselves printable.
std::string what_the_file_looks_like(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "an empty file";
  for (const Signature& s : kOtherImages)
    if (starts_with(bytes, s.magic, s.at))
      return std::string(s.what) + ", which Mode13 does not read";
  for (const Signature& s : kOtherFiles)
    if (starts_with(bytes, s.magic, s.at)) return std::string(s.what) + ", not a picture";
  if (looks_like_text(bytes)) {
    // Markup may follow leading white space. When the text is nothing but white space, start
    // equals the size and the file is reported as plain text.
    const std::size_t start = static_cast<std::size_t>(
        std::find_if(
            bytes.begin(), bytes.end(),
            [](std::uint8_t c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; }) -
        bytes.begin());
    if (start < bytes.size() && starts_with(bytes, "<svg", start))
      return "an SVG drawing, which Mode13 does not read";
    if (start < bytes.size() && starts_with(bytes, "<?xml", start))
      return "an XML file (an SVG drawing, perhaps), which Mode13 does not read";
    return "a text file, not a picture";
  }
  return "no picture format Mode13 knows";
}

const char* format_name(ImageFormat format) {
  switch (format) {
    case ImageFormat::png:
      return "PNG";
    case ImageFormat::jpeg:
      return "JPEG";
    case ImageFormat::gif:
      return "GIF";
    case ImageFormat::pcx:
      return "PCX";
  }
  // Reached only by a value outside the enumeration; the word still reads well inside a message.
  return "image";
}

bool decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                  const DecodeLimits& limits, RowSink& sink, DecodeFailure& failure) {
  switch (format) {
    case ImageFormat::png:
      return decode_png(bytes, limits, sink, failure);
    case ImageFormat::jpeg:
      return decode_jpeg(bytes, limits, sink, failure);
    case ImageFormat::gif:
      return decode_gif(bytes, limits, sink, failure);
    case ImageFormat::pcx:
      return decode_pcx(bytes, limits, sink, failure);
  }
  // A value outside the enumeration fails here with `failure` left as it was.
  return false;
}

// buffer_bytes is the most the decoder would hold at once: one row for a plain PNG, the whole
// image for an interlaced one. Sizes exactly at a limit pass. On refusal `failure` holds the
// message, and a note where there is a remedy to suggest.
bool size_within(int width, int height, std::uint64_t buffer_bytes, const DecodeLimits& limits,
                 ImageFormat format, DecodeFailure& failure) {
  // Each side is widened before multiplying, so the product can't overflow an int. A negative side
  // would wrap to a huge value, but the sign test below returns before the product is used.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) {
    failure.message =
        std::string("damaged ") + format_name(format) + ": the header gives a size of " + size;
    return false;
  }
  if (pixels > limits.most_pixels) {
    // Adding half a million rounds to the nearest megapixel: 12500x8100 is 101,250,000 pixels and
    // reads as 101.
    failure.message = "is " + size + " pixels (" + std::to_string((pixels + 500'000) / 1'000'000) +
                      " megapixels); a picture may have at most " +
                      std::to_string(limits.most_pixels / 1'000'000) + " megapixels";
    failure.note = "scale it down first";
    return false;
  }
  // An interlaced 6000x6000 PNG passes the pixel limit with 36 million but needs 144,000,000
  // bytes; shifted right by 20 that reads as 137 MB, against the default 128.
  if (buffer_bytes > limits.most_buffer_bytes) {
    failure.message = "is " + size + " pixels, which this " + format_name(format) +
                      " must decode whole: " + std::to_string(buffer_bytes >> 20) +
                      " MB, more than the " + std::to_string(limits.most_buffer_bytes >> 20) +
                      " MB a picture may take";
    failure.note = "save it without interlacing (PNG, GIF) or as a baseline JPEG, or smaller";
    return false;
  }
  return true;
}

}  // namespace mode13::authoring
