// The reader of a 320x200 PNG taken as it is, on any file: it takes the picture, leaves it to the
// importer, or gives one error saying why not.

#include "authoring/picture/picture_file.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13::authoring;
  PictureFile picture;
  Diagnostics diagnostics;
  const AsIs as_is = read_png_as_is({data, size}, "p.png", picture, diagnostics);
  mode13::fuzz::require(
      (as_is == AsIs::failed) == diagnostics.has_errors() && diagnostics.error_count() <= 1,
      "a picture is read or left to the importer, or refused with one error");
  return 0;
}
