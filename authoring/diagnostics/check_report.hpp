#pragma once

// What 'mode13 check DIR' says of a show folder, as one text: the notes on what the readers made
// of the files, every error and warning with its line and caret, and the count at the end. The
// command line prints it, the studio shows it.

#include <string>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

// The report on the folder named `folder` (as the author named it), each line ending in '\n'.
std::string check_report(const Diagnostics& diagnostics, const std::string& folder);

}  // namespace mode13::authoring
