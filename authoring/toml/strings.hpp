#pragma once

// TOML's four kinds of string: "basic" and 'literal', each also """multi-line""".

#include <string>

#include "authoring/toml/cursor.hpp"

namespace mode13::toml {

// Reads the string whose opening quote the cursor stands at, appends what it says to `out` and
// moves past its closing quote; false after a problem. A key (`key`) is never multi-line.
bool read_string(Cursor& c, std::string& out, bool key);

}  // namespace mode13::toml
