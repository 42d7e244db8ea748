#pragma once

// A looping GIF animation of indexed pictures on one canvas: each frame with its own local colour
// table (so palette changes come out exactly), only the rectangle that looks different written,
// its pixels that look the same transparent over the frame before, and delays in hundredths of a
// second counted from each frame's start time, so that a long animation never drifts.

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

struct GifFileType;

namespace mode13::io {

class GifWriter {
 public:
  // Writes the GIF's header for a canvas of `width` x `height` to `out`, which stays the caller's
  // (it is not closed). `aspect_byte` is the header's pixel aspect: 0 for none, else
  // 64 x width / height of a pixel - 15.
  GifWriter(std::FILE* out, int width, int height, std::uint8_t aspect_byte);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // The next picture: `pixels` (width x height indices, row by row) in the first `colours`
  // entries of `palette` (8-bit red, green, blue), shown from `start_ns` (nanoseconds on any
  // clock that the other frames share) until the next picture's start.
  void add(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t, 768> palette,
           int colours, std::uint64_t start_ns);

  // The last picture lasts until `end_ns`; then the GIF is complete. Throws std::runtime_error
  // when the encoder fails.
  void finish(std::uint64_t end_ns);

  std::size_t frames_written() const { return written_; }

 private:
  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int colours = 256;                 // entries of the colour table (a power of two)
    int transparent = -1;              // the index that shows the frame before, or none
    std::vector<std::uint8_t> pixels;  // width x height indices
    std::array<std::uint8_t, 768> palette{};
    std::uint64_t start = 0;
  };

  void keep_only_changes(Frame& frame, bool whole) const;
  void write(const Frame& frame, std::uint64_t until);
  int hundredths(std::uint64_t t) const;

  GifFileType* gif_ = nullptr;
  int width_;
  int height_;
  bool started_ = false;
  std::uint64_t first_ = 0;
  bool pending_ = false;
  Frame frame_;                       // the frame waiting for its delay
  std::vector<std::uint32_t> shown_;  // what the GIF shows after the frames written so far (RGB)
  std::vector<std::uint32_t> next_;
  std::size_t written_ = 0;
};

}  // namespace mode13::io
