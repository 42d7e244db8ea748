/*
 * Converts a ShowContent to and from its byte image by copying memory whole, and searches larger
 * files for such an image. Both reading paths share the header copy, but read_image reports the
 * first wrong field in an exception, while the search skips mismatches. Only the framing is
 * checked here, not the payload's values.
 */
#include "content/content_image.hpp"

#include <algorithm>
#include <cstring>

namespace mode13 {

namespace {

// Copies instead of casting, since the bytes may be unaligned; callers must first ensure that 16
// are present.
ImageHeader header_of(std::span<const std::uint8_t> bytes) {
  ImageHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  return h;
}

bool header_valid(const ImageHeader& h) {
  return h.magic == kImageHeader.magic && h.version == kImageHeader.version && h.reserved == 0 &&
         h.payload_size == kImageHeader.payload_size;
}

}  // namespace

ContentImage write_image(const ShowContent& content) {
  ContentImage image;
  std::memcpy(image.data(), &kImageHeader, kImageHeaderSize);
  std::memcpy(image.data() + kImageHeaderSize, &content, kPayloadSize);
  return image;
}

bool has_image_magic(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kImageHeader.magic.size() &&
         std::equal(kImageHeader.magic.begin(), kImageHeader.magic.end(), bytes.begin());
}

void read_image(std::span<const std::uint8_t> image, ShowContent& content) {
  if (!has_image_magic(image)) throw ImageError("not a content image (wrong magic bytes)");
  // Sizes 8 to 15 end here; this must precede header_of, which reads 16 bytes unchecked.
  if (image.size() < kImageHeaderSize)
    throw ImageError("truncated header: " + std::to_string(image.size()) + " bytes, need " +
                     std::to_string(kImageHeaderSize));
  const ImageHeader h = header_of(image);
  if (h.version != kImageHeader.version)
    throw ImageError("unsupported format version " + std::to_string(h.version) +
                     " (this program reads version 1)");
  if (h.reserved != 0)
    throw ImageError("reserved header word is " + std::to_string(h.reserved) + ", must be 0");
  if (h.payload_size != kPayloadSize)
    throw ImageError("payload size field is " + std::to_string(h.payload_size) +
                     " bytes, must be " + std::to_string(kPayloadSize));
  // Trailing bytes are refused too, and content stays untouched unless every check passes.
  if (image.size() != kImageSize)
    throw ImageError("image is " + std::to_string(image.size()) + " bytes long, must be " +
                     std::to_string(kImageSize) + " (16-byte header + payload)");
  std::memcpy(&content, image.data() + kImageHeaderSize, kPayloadSize);
}

std::optional<std::size_t> find_embedded_image(std::span<const std::uint8_t> file) {
  std::optional<std::size_t> found;
  const auto& magic = kImageHeader.magic;
  auto it = file.begin();
  while (true) {
    it = std::search(it, file.end(), magic.begin(), magic.end());
    if (it == file.end()) break;
    const auto offset = static_cast<std::size_t>(it - file.begin());
    // The size test runs first, keeping header_of within the file.
    if (file.size() - offset >= kImageSize && header_valid(header_of(file.subspan(offset)))) {
      if (found) throw ImageError("more than one content image inside the file");
      found = offset;
    }
    // Advances one byte, not a whole image, so a header inside a match's payload can still count
    // as a second one.
    ++it;
  }
  return found;
}

}  // namespace mode13
