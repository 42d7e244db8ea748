// The whole import with its settings: a show folder of show.toml (a [picture] table with any
// settings) and a picture file, loaded as 'mode13 check' loads it, with the decoders' limits
// lowered so that no input takes long. It loads, or it is refused with errors.

#include <memory>

#include "authoring/folder/show_folder.hpp"
#include "fuzz/fuzz_pictures.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  const authoring::MemoryFolder folder = fuzz::folder_of(fuzz::text_of({data, size}));
  auto content = std::make_unique<ShowContent>();
  authoring::Diagnostics diagnostics;
  authoring::LoadOptions options;
  options.picture_limits = fuzz::fuzz_limits();
  const bool ok = authoring::load_show_folder(folder, *content, diagnostics, options);
  fuzz::require(ok == !diagnostics.has_errors(), "a folder loads, or says why not");
  return 0;
}
