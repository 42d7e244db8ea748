#pragma once

// The fades' working copy of the DAC: they read the DAC into it, step it and write it back, and
// leave in it the last image they wrote. The colour-ramp commands keep the ramp list in its first
// bytes (the show's ramp_list view), so each of them sees what the other left there.

#include <array>
#include <cstdint>

#include "content/show_content.hpp"

namespace mode13 {

using WorkPalette = std::array<std::uint8_t, kPaletteEntries * 3>;

}  // namespace mode13
