// The script check on any script area: the input's bytes (at most 7000) stand in the built-in
// show's script area, as a script text gives them or patches set them, and the show's own reader
// reads them; every diagnostic stands at a place in the text and is shown in bounded space.

#include <algorithm>
#include <memory>

#include "authoring/script/script_check.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mode13;
  using namespace mode13::authoring;
  const std::span<const std::uint8_t> input(data, std::min(size, kScriptSize));
  // The built-in show, read once; each input changes only its effects and its script.
  static const std::unique_ptr<ShowContent> builtin = [] {
    auto c = std::make_unique<ShowContent>();
    read_image(builtin_image(), *c);
    return c;
  }();
  static const auto content = std::make_unique<ShowContent>();
  *content = *builtin;
  // The effects that take the show the least work: the script is read alike after any of them.
  content->options = {};
  content->script.fill(0);
  std::copy(input.begin(), input.end(), content->script.begin());
  // One line of text, a character for each byte.
  ScriptBytes script;
  script.bytes.assign(input.begin(), input.end());
  for (std::size_t i = 0; i < input.size(); ++i)
    script.from.push_back({1, static_cast<int>(i) + 1});
  Diagnostics diagnostics;
  const std::string text(fuzz::text_of(input));
  diagnostics.keep_text("s.txt", text);
  RangeChecks context(diagnostics);
  check_script(script, *content, "s.txt", context);
  for (const Diagnostic& d : diagnostics.all()) {
    fuzz::require(d.place.line == 1 && d.place.column >= 1 &&
                      d.place.column <= static_cast<int>(std::max<std::size_t>(input.size(), 1)),
                  "a diagnostic stands in the text");
    fuzz::require(diagnostics.with_caret(d).size() < 2000,
                  "a diagnostic is shown in bounded space");
  }
  fuzz::require(diagnostics.all().size() <= 2 * (kMostListedPerFile + 1),
                "diagnostics are listed in bounded number");
  return 0;
}
