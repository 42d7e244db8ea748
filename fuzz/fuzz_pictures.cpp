#include "fuzz/fuzz_pictures.hpp"

#include <memory>

#include "authoring/picture/picture_import.hpp"
#include "fuzz/fuzz_support.hpp"

namespace mode13::fuzz {

void import_any(std::span<const std::uint8_t> bytes, authoring::PictureOptions options) {
  using namespace mode13::authoring;
  options.limits = fuzz_limits();
  auto picture = std::make_unique<ImportedPicture>();
  Diagnostics diagnostics;
  const bool ok = import_picture(bytes, "p", options, *picture, diagnostics);
  require(ok == !diagnostics.has_errors() && diagnostics.error_count() <= 1,
          "a picture is made, or refused with one error");
  if (!ok) return;
  require(!describe(picture->report).empty(), "the import is described");
}

}  // namespace mode13::fuzz
