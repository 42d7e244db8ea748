// The PCX picture reader on any file: it gives a 320x200 picture or one error saying why not.

#include "authoring/picture/picture_file.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13::authoring;
  PictureFile picture;
  Diagnostics diagnostics;
  const bool ok = read_pcx_picture({data, size}, "p.pcx", picture, diagnostics);
  mode13::fuzz::require(ok == !diagnostics.has_errors() && diagnostics.error_count() <= 1,
                        "a picture is read, or refused with one error");
  return 0;
}
