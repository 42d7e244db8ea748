#pragma once

// Checks of the script as the show will read it, each pointing at the text it comes from.
//
// The show's own script reader reads the script (see script_reading.hpp); what it does with each
// command is turned into errors and warnings in its terms, at the place in the author's file of
// the byte concerned:
// - errors: a command given too few or too many parameters, or none; a missing separator; a
//   parameter of more than four characters; a "[" before no command group, an unknown command
//   letter, a "[E" that does not make the end marker (the text it swallows is not shown); an end
//   marker that a malformed command swallows; no end marker that the show reaches; a value outside
//   the range in which its setting means something;
// - warnings: a parameter that does not start with a digit or has text after its digits; an 8-bit
//   parameter above 255; text behind the end marker, which is never shown.
// Text that a malformed command reads as its own is quoted, cut with its length and end when it
// is long, and the commands in it are named, since the show never carries them out. Characters
// that have no byte stand as placeholders (script_text.hpp) and show as written.
// Errors go through the settings' out-of-range switch: allow_out_of_range makes them warnings, so
// that any content image's script unpacks into a folder that builds.

#include <string>

#include "authoring/diagnostics/range_checks.hpp"
#include "authoring/script/script_text.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// `script` is the text's bytes and places; `content` the show as it starts, its script area
// holding those bytes (and whatever patches set over them).
void check_script(const ScriptBytes& script, const ShowContent& content,
                  const std::string& shown_name, RangeChecks& context);

}  // namespace mode13::authoring
