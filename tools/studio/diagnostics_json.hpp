#pragma once

// Diagnostics as the studio's JSON gives them, so that an editor can put each under its line.

#include <string>

#include "authoring/diagnostics/diagnostics.hpp"
#include "tools/studio/json_text.hpp"

namespace mode13::studio {

// { "severity", "file" (as messages name it), "path" (inside the folder), "line", "column"
// (from 1; 0 for the file as a whole), "message", "note", "text" (the lines 'mode13 check'
// prints for it, with the caret) }.
void write_diagnostic(JsonText& json, const authoring::Diagnostic& d,
                      const authoring::Diagnostics& all, const std::string& folder);

// "diagnostics": the errors and warnings in the order 'mode13 check' lists them, "infos": the
// notes on what the readers made of the files, "errors" and "warnings": their counts; for those
// whose path is `only` when it is given.
void write_diagnostics(JsonText& json, const authoring::Diagnostics& all, const std::string& folder,
                       const std::string* only = nullptr);

}  // namespace mode13::studio
