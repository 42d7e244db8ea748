#pragma once

// The values that the script's commands give, as the show takes them: values outside the range in
// which the setting they address means something (a slot above 15, a font above 7, a crossed clip
// window, a glyph that does not fit its cell...), each said with what the show does with it, and
// 8-bit parameters above 255, of which the show keeps the low 8 bits.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/script/script_reading.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// Something to tell the author about the byte of the script at `at`.
struct ScriptFinding {
  Severity severity = Severity::error;
  std::uint16_t at = 0;
  std::string message;
  std::string note;
};

// The values of every command of `reading`, and the clip window and glyph position that each
// run of commands leaves for the character after it. `content` is the show as it starts.
std::vector<ScriptFinding> check_values(const ScriptReading& reading, const ShowContent& content);

}  // namespace mode13::authoring
