#pragma once

// The page's test hook: the show played headless inside the page, as `mode13 run --headless`
// plays it, with the listed refreshes handed back as frame dumps, so that a test can compare the
// browser's frames with the native player's byte for byte.

#include <cstdint>
#include <span>
#include <vector>

#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Plays `show` (content loaded, working state fresh) headless, a Space keystroke entering the
// keyboard buffer at each of `key_times`, until refresh max(`frames`) has been shown (the final
// screen standing after an exit). Returns, for each listed refresh in the order of `frames`, its
// number (32 bits), the length of its dump (32 bits) and the dump (frame_dump), little-endian.
std::vector<std::uint8_t> refresh_dumps(Show& show, std::span<const std::uint32_t> frames,
                                        std::span<const pc::Nanos> key_times);

}  // namespace mode13::host
