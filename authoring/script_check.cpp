/*
 * Finds the end marker in the script's bytes and warns at the text position of the first byte
 * behind it.
 */
#include "authoring/script_check.hpp"

namespace mode13::authoring {

void check_script(const ScriptBytes& script, const std::string& shown_name,
                  Diagnostics& diagnostics) {
  const auto end = find_end_marker(script.bytes);
  if (!end) return;
  // [END] is five bytes long; a script that stops right there gets no warning.
  const std::size_t after = *end + 5;
  if (after < script.bytes.size()) {
    const TextPosition at = script.from[after];
    diagnostics.warning({shown_name, at.line, at.column},
                        "the text after the end marker [END] is never shown",
                        "the show starts the script again at [END]");
  }
}

}  // namespace mode13::authoring
