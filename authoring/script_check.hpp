#pragma once

// Checks of the script as the show will read it, each pointing at the text it comes from.

#include <string>

#include "authoring/diagnostics.hpp"
#include "authoring/script_text.hpp"

namespace mode13::authoring {

// Warns about text that the show never shows because it stands after the end marker.
//
// TEMPORARY until the show's script reader is in place: the commands' pitfalls (too few or too
// many parameters, a missing separator, a parameter of more than four characters, an unknown
// command letter, an end marker swallowed as a parameter) are to be found here by running that
// reader over `script.bytes`, exactly as the show will read them, and reported at
// `script.from[i]`. No second reader is written for it.
void check_script(const ScriptBytes& script, const std::string& shown_name,
                  Diagnostics& diagnostics);

}  // namespace mode13::authoring
