// The script text converter both ways. Any text converts, or gives its errors, each byte with a
// place in the text. Any script bytes become a text, wrapped at single spaces as unpack writes
// it, that converts back to them exactly, the end marker added when they hold none.

#include <algorithm>
#include <optional>
#include <vector>

#include "authoring/script/script_text.hpp"
#include "content/show_content.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using namespace mode13;
using namespace mode13::authoring;

// The bytes that `text` converts to, or nullopt when it has errors.
std::optional<std::vector<std::uint8_t>> converted(const std::string& text) {
  Diagnostics quiet;
  ScriptBytes back;
  if (!script_from_text(text, "s.txt", back, quiet)) return std::nullopt;
  return back.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::require;
  const std::span<const std::uint8_t> input(data, size);

  // Text to bytes.
  Diagnostics diagnostics;
  ScriptBytes script;
  const bool ok = script_from_text(fuzz::text_of(input), "s.txt", script, diagnostics);
  require(ok != diagnostics.has_errors(), "a text converts exactly when it has no error");
  require(script.from.size() == script.bytes.size(), "every byte has its place in the text");
  require(script.end_marker_added || find_end_marker(script.bytes).has_value(),
          "the bytes hold an end marker, or have one added");

  // Bytes to text and back.
  const auto bytes = input.first(std::min(input.size(), kScriptSize));
  std::vector<std::uint8_t> expected(bytes.begin(), bytes.end());
  if (!find_end_marker(bytes)) {
    if (bytes.size() + 5 > kScriptSize) return 0;  // no room for the marker added
    for (const char c : std::string_view("[END]")) expected.push_back(static_cast<std::uint8_t>(c));
  }
  for (const std::size_t wrap : {std::size_t{72}, std::size_t{0}})
    require(converted(script_to_text(bytes, wrap)) == expected,
            "the text of a script converts back to its bytes");
  return 0;
}
