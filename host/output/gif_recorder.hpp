#pragma once

// A looping GIF of what the monitor shows: each frame with its own local colour table taken
// from the DAC, so that palette cycling comes out exactly, and with delays in hundredths of a
// second counted from the show's clock, so that a long recording never drifts.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "machine/pc/timing.hpp"
#include "machine/pc/vga/render.hpp"

struct GifFileType;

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
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Refresh `frame`, shown from show time t until the next frame's time.
  void add(const pc::VgaState& vga, std::uint64_t frame, pc::Nanos t);

  // The last frame lasts until show time `end`; then the GIF is complete. Throws
  // std::runtime_error when the encoder fails.
  void finish(pc::Nanos end);

  std::size_t frames_written() const { return written_; }

 private:
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int colours = 256;
    std::vector<std::uint8_t> pixels;  // width x height indices
    std::array<std::uint8_t, 768> palette{};
    pc::Nanos start = 0;
  };

  void write(const Frame& frame, pc::Nanos until);
  int hundredths(pc::Nanos t) const;

  GifFileType* gif_ = nullptr;
  GifCanvas canvas_;
  bool started_ = false;
  pc::Nanos first_ = 0;
  bool pending_ = false;
  Frame frame_;                        // the frame waiting for its delay
  std::vector<std::uint8_t> indices_;  // the new frame on the canvas
  std::vector<std::uint32_t> shown_;   // what the GIF shows after the frames written so far (RGB)
  std::vector<std::uint32_t> next_;
  pc::IndexedImage image_;
  std::size_t written_ = 0;
};

}  // namespace mode13::host
