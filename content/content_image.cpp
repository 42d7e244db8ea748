/*
 * Packs show content into one flat image, a header followed by the raw payload, and unpacks it
 * after checking. Reading tests the magic, the header fields, the total size and then the payload
 * against the header, and writes to the caller's content only once all have passed. The search for
 * an image inside a larger file applies the same header and payload tests but decodes nothing.
 */
#include "content/content_image.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace mode13 {

namespace {

// Copies rather than casts, because a match found by the search may start at an unaligned offset.
// The caller must supply at least a whole header.
ImageHeader header_of(std::span<const std::uint8_t> bytes) {
  ImageHeader h;
  std::memcpy(&h, bytes.data(), sizeof h);
  return h;
}

PayloadBytes payload_of(std::span<const std::uint8_t> image) {
  return image.subspan(kImageHeaderSize).first<kPayloadSize>();
}

}  // namespace

ContentImage write_image(const ShowContent& content) {
  // The payload is the object's own memory, so changing the layout of ShowContent changes the
  // stored format.
  const PayloadBytes payload(reinterpret_cast<const std::uint8_t*>(&content), kPayloadSize);
  const ImageHeader header = image_header(payload);
  ContentImage image;
  std::memcpy(image.data(), &header, kImageHeaderSize);
  std::copy(payload.begin(), payload.end(), image.begin() + kImageHeaderSize);
  return image;
}

bool has_image_magic(std::span<const std::uint8_t> bytes) {
  // The size test must come first: this form of std::equal would read past the end of a shorter
  // span.
  return bytes.size() >= kImageMagic.size() &&
         std::equal(kImageMagic.begin(), kImageMagic.end(), bytes.begin());
}

std::uint16_t read_image(std::span<const std::uint8_t> image, ShowContent& content) {
  if (!has_image_magic(image)) throw ImageError("not a content image (wrong magic bytes)");
  if (image.size() < kImageHeaderSize)
    throw ImageError("truncated header: " + std::to_string(image.size()) + " bytes, need " +
                     std::to_string(kImageHeaderSize));
  const ImageHeader h = header_of(image);
  switch (header_fault(h)) {
    case ImageFault::version:
      throw ImageError("unsupported format version " + std::to_string(h.version) +
                       " (this program reads versions 1 and 2)");
    case ImageFault::reserved:
      throw ImageError("reserved header word is " + std::to_string(h.reserved) + ", must be 0");
    case ImageFault::payload_size:
      throw ImageError("payload size field is " + std::to_string(h.check) + " bytes, must be " +
                       std::to_string(kPayloadSize));
    default:
      break;
  }
  if (image.size() != kImageSize)
    throw ImageError("image is " + std::to_string(image.size()) + " bytes long, must be " +
                     std::to_string(kImageSize) + " (16-byte header + payload)");
  const PayloadBytes payload = payload_of(image);
  if (image_fault(h, payload) == ImageFault::check)
    throw ShowDamaged("the show is damaged (its check value does not match); build it again");
  std::memcpy(&content, payload.data(), kPayloadSize);
  return h.version;
}

std::optional<std::size_t> find_embedded_image(std::span<const std::uint8_t> file) {
  std::vector<std::size_t> headers;
  auto it = file.begin();
  while (true) {
    it = std::search(it, file.end(), kImageMagic.begin(), kImageMagic.end());
    if (it == file.end()) break;
    const auto offset = static_cast<std::size_t>(it - file.begin());
    // Subtracting from the file size cannot wrap, as offset never exceeds it, and it ensures a
    // full header is there to read.
    if (file.size() - offset >= kImageSize &&
        header_fault(header_of(file.subspan(offset))) == ImageFault::none)
      headers.push_back(offset);
    // Advances one byte, not a whole image, so an image that begins inside a false match is still
    // found.
    ++it;
  }
  // A lone candidate is returned without testing its payload, so read_image can still report it as
  // damaged.
  if (headers.size() <= 1)
    return headers.empty() ? std::nullopt : std::optional<std::size_t>(headers.front());
  // A program may hold a header's bytes elsewhere too (a constant in its debug information), with
  // no payload behind them: of several, the image is the one its payload matches.
  std::optional<std::size_t> intact;
  for (const std::size_t offset : headers) {
    const auto image = file.subspan(offset, kImageSize);
    if (image_fault(header_of(image), payload_of(image)) != ImageFault::none) continue;
    if (intact) throw ImageError("more than one content image inside the file");
    intact = offset;
  }
  if (!intact) throw ImageError("more than one content image inside the file, none of them intact");
  return intact;
}

}  // namespace mode13
