#pragma once

// The README's figures as the tests read them, so that a test can hold each to what the build
// and the programs give.

#include <string>

namespace mode13::testing {

// The README's section "## TITLE", up to the next "## ", heading included; "" when there is none.
std::string readme_section(const std::string& title);

// The number written before `after` in `text` ("151 800 bytes": digits and the blanks between
// their groups of three); -1 when `after` is not there.
long number_before(const std::string& text, const std::string& after);

}  // namespace mode13::testing
