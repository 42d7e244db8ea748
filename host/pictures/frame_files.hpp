#pragma once

// The per-frame files of a headless run: raw dumps of the adapter state and PNGs of what the
// viewer saw.

#include <cstdint>
#include <string>
#include <vector>

#include "host/files/frame_dump.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

// frame-NNNNNN.bin or frame-NNNNNN.png (six digits) in `dir`.
std::string frame_file_name(const std::string& dir, std::uint64_t frame, const char* extension);

// What a viewer saw in refresh `frame`: 320x200 indexed with the DAC as palette in mode 13h,
// 720x400 RGB in mode 3; black while blanked.
void write_frame_png(const std::string& path, const pc::VgaState& vga, std::uint64_t frame);

// A screenshot of refresh `frame` to keep: like write_frame_png, each pixel a `scale` x `scale`
// block, with a pHYs chunk that gives the pixels the shape they have on a 4:3 screen (5:6 for
// 320x200, 20:27 for 720x400), so that viewers that honour it show the picture at 4:3.
void write_screenshot_png(const std::string& path, const pc::VgaState& vga, std::uint64_t frame,
                          int scale);

}  // namespace mode13::host
