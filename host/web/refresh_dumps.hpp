#pragma once

// The page's test hook: the show played headless inside the page, as `mode13 run --headless`
// plays it, with the listed refreshes handed back as frame dumps, so that a test can compare the
// browser's frames with the native player's byte for byte.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/files/frame_list.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"

namespace mode13::host {

// What the hook is asked for: the refreshes to hand back, and a Space keystroke entering the
// keyboard buffer at the start of each retrace listed.
struct DumpRequest {
  // The dumps are held in the page's memory: 65 KB each.
  static constexpr std::uint64_t kMostFrames = 1000;
  FrameList frames;
  std::vector<pc::Nanos> key_times;
};

// Reads the hook's two lists with the limits of `mode13 run --headless`: `frames` as
// --dump-frames reads its list (frames 1 or more, ranges A-B, none after the stop time at 600 s),
// `key_frames` as the frames of --key-at-frame, separated by commas (empty: none); and at most
// kMostFrames refreshes. Throws std::invalid_argument saying what is wrong.
DumpRequest read_dump_request(std::string_view frames, std::string_view key_frames);

// Plays `show` (content loaded, working state fresh) headless with the request's keys until its
// last refresh has been shown (the final screen standing after an exit). Returns, for each listed
// refresh in increasing order, its number (32 bits), the length of its dump (32 bits) and the
// dump (frame_dump), little-endian.
std::vector<std::uint8_t> refresh_dumps(Show& show, const DumpRequest& request);

}  // namespace mode13::host
