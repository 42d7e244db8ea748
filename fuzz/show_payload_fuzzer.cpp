// The whole show on any payload: every byte of the content image's payload as the input gives it
// (an input that is a whole image gives its payload; a shorter one leaves the rest as the
// built-in show ships it), played from the DOS prompt to its exit or to its time limit.

#include <cstring>
#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  std::span<const std::uint8_t> input(data, size);
  if (has_image_magic(input) && input.size() >= kImageSize)
    input = input.subspan(kImageHeaderSize, kPayloadSize);
  // The built-in show, read once; each input starts from a copy of it.
  static const std::unique_ptr<ShowContent> builtin = [] {
    auto c = std::make_unique<ShowContent>();
    read_image(builtin_image(), *c);
    return c;
  }();
  static const auto content = std::make_unique<ShowContent>();
  *content = *builtin;
  std::memcpy(content.get(), input.data(), std::min(input.size(), kPayloadSize));
  fuzz::play_show(*content);
  return 0;
}
