// The whole show on the built-in image with settings, a script and a song laid over it (see
// fuzz_support.hpp), played from the DOS prompt to its exit or to its time limit.

#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  // The built-in show, read once; each input starts from a copy of it.
  static const std::unique_ptr<ShowContent> builtin = [] {
    auto c = std::make_unique<ShowContent>();
    read_image(builtin_image(), *c);
    return c;
  }();
  static const auto content = std::make_unique<ShowContent>();
  *content = *builtin;
  fuzz::lay_over({data, size}, *content);
  fuzz::play_show(*content);
  return 0;
}
