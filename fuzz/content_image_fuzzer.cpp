// The content image reader and the finder of the image inside a built intro, on any file; every
// image they accept unpacks to a show folder that builds to the same bytes. Most changes to an
// image's payload are refused by its check value: the reader then reads the same bytes once more
// with their own check value, so that the payload's reading and unpacking are fuzzed too.

#include <algorithm>
#include <cstring>
#include <memory>

#include "authoring/folder/unpack.hpp"
#include "content/content_image.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using namespace mode13;

void read_as_given_or_resealed(std::span<const std::uint8_t> image, ShowContent& content) {
  try {
    read_image(image, content);
  } catch (const ShowDamaged&) {
    // Refused only for its check value: header and length are an image's.
    fuzz::require(image.size() == kImageSize, "a damaged show of the wrong length");
    static ContentImage resealed;
    std::copy(image.begin(), image.end(), resealed.begin());
    const ImageHeader header =
        image_header(std::span(resealed).subspan<kImageHeaderSize, kPayloadSize>());
    std::memcpy(resealed.data(), &header, kImageHeaderSize);
    read_image(resealed, content);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  static const auto content = std::make_unique<ShowContent>();  // kept from input to input
  try {
    if (has_image_magic(file)) {
      read_as_given_or_resealed(file, *content);
    } else {
      const auto offset = find_embedded_image(file);
      if (!offset) return 0;
      read_as_given_or_resealed(file.subspan(*offset, kImageSize), *content);
    }
  } catch (const ImageError&) {
    return 0;  // refused, with a message
  }
  // unpacked_folder builds the folder again and throws if it does not give the same content.
  try {
    authoring::unpacked_folder(*content, "unpacked");
  } catch (const std::logic_error& e) {
    fuzz::require(false, e.what());
  }
  return 0;
}
