#pragma once

// The raw dump of one refresh, as a headless run writes it and the web player's test hook
// returns it. It needs no image library, so that every player can link it.

#include <cstdint>
#include <vector>

#include "machine/pc/software_pc.hpp"

namespace mode13::host {

// The dump of one refresh: byte 0 the mode (13h or 03h), byte 1 1 if the display is blanked else 0,
// bytes 2-769 the DAC (256 x 3, 6-bit); then in mode 13h the 64000 frame-buffer bytes, in mode 3
// the 4000 bytes of text cells, the 8192 character-generator bytes and the cursor row and column.
std::vector<std::uint8_t> frame_dump(const pc::VgaState& vga);

}  // namespace mode13::host
