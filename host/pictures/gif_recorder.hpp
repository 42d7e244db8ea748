#pragma once

// A looping GIF of what the monitor shows, frame by frame, each refresh drawn on the GIF's canvas
// and handed to the GIF writer with its show time.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "io/gif_writer.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

// A GIF has one size for all its frames. A recording of graphics alone is 320x200 times the
// scale; one that shows text as well is 640x400 times the scale, with graphics pixels doubled and
// text in 8-dot cells (the 9th dot column repeats the 8th only for line-drawing characters).
struct GifCanvas {
  int width = 0;
  int height = 0;
  static GifCanvas for_recording(bool has_text, int scale);
};

class GifRecorder {
 public:
  // Writes the GIF's header to `out`, which stays the caller's (it is not closed).
  GifRecorder(std::FILE* out, GifCanvas canvas);

  // Refresh `frame`, shown from show time t until the next frame's time.
  void add(const pc::VgaState& vga, std::uint64_t frame, pc::Nanos t);

  // Refresh `frame` of a run, as recordings take them: every second refresh (the odd ones), each
  // shown for two refreshes from the start of its own.
  void take_refresh(std::uint64_t frame, const pc::VgaState& vga) {
    if (frame % 2 == 1) add(vga, frame, pc::retrace_start_ns(frame - 1));
  }

  // The last frame lasts until show time `end`; then the GIF is complete. Throws
  // std::runtime_error when the encoder fails.
  void finish(pc::Nanos end) { gif_.finish(end); }

  std::size_t frames_written() const { return gif_.frames_written(); }

 private:
  io::GifWriter gif_;
  pc::IndexedImage image_;
  std::vector<std::uint8_t> canvas_;  // the refresh on the canvas, as indices
};

}  // namespace mode13::host
