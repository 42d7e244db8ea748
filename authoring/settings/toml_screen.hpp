#pragma once

// A look at show.toml before the TOML reader reads it, for what that reader cannot be trusted
// with. It refuses, each with an error at its place:
// - nesting deeper than kMostTomlNesting levels, counted over table headers, dotted keys, arrays
//   and inline tables together ([a.b] c.d = [{ e = 1 }] nests e six deep): the reader and the
//   tables it builds recurse once per level, so that a few kilobytes of dots would exhaust the
//   stack, while a show's settings nest three deep;
// - a character beyond ASCII outside strings and comments, where TOML allows none: the reader's
//   tables of such characters are incomplete and lead it astray;
// - a table header whose name begins with neither a key's character nor a quote, and a "}"
//   inside an array, which the reader does not expect to meet.
// Everything else is left to the reader.

#include <string>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

inline constexpr int kMostTomlNesting = 16;

// False after an error when show.toml holds one of the above.
bool screen_show_toml(std::string_view text, const std::string& shown_name,
                      Diagnostics& diagnostics);

}  // namespace mode13::authoring
