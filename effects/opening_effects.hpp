#pragma once

#include <cstdint>

#include "content/show.hpp"

namespace mode13 {

// Runs opening effect n on the text screen as the program finds it. Every opening effect ends by
// making the closing message readable.
void run_opening_effect(Show& show, std::int16_t n);

}  // namespace mode13
