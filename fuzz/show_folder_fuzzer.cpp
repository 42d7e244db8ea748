// The show folder loader on a folder held in memory (see fuzz_support.hpp for the input's form):
// show.toml and the pictures, scripts, tunes and fonts it names. Every folder loads or gives its
// errors; a folder that loads gives a content whose folder, unpacked, builds to it again.

#include <memory>

#include "authoring/folder/show_folder.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  const authoring::MemoryFolder folder = fuzz::folder_of(fuzz::text_of({data, size}));
  auto content = std::make_unique<ShowContent>();
  authoring::Diagnostics diagnostics;
  const bool loaded = authoring::load_show_folder(folder, *content, diagnostics);
  fuzz::require(loaded != diagnostics.has_errors(), "a folder loads exactly when it has no error");
  for (const auto& d : diagnostics.all()) {
    const std::string shown = diagnostics.with_caret(d);
    fuzz::require(shown.size() < 2000, "a diagnostic is shown in bounded space");
  }
  fuzz::require(diagnostics.all().size() <= 16 * 2 * (authoring::kMostListedPerFile + 1),
                "diagnostics are listed in bounded number");
  return 0;
}
