// The content image reader and the finder of the image inside a built intro, on any file; every
// image they accept unpacks to a show folder that builds to the same bytes.

#include <memory>

#include "authoring/folder/unpack.hpp"
#include "content/content_image.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  const std::span<const std::uint8_t> file(data, size);
  static const auto content = std::make_unique<ShowContent>();  // kept from input to input
  try {
    if (has_image_magic(file)) {
      read_image(file, *content);
    } else {
      const auto offset = find_embedded_image(file);
      if (!offset) return 0;
      read_image(file.subspan(*offset, kImageSize), *content);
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
