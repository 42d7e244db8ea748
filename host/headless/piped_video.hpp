#pragma once

// The frames of an MP4 as they go to ffmpeg, and the scaling that ffmpeg applies to them, so
// that every frame comes out at kVideoWidth x kVideoHeight (recording.hpp) with sharp pixels.
// Frames go as palette indices with their palette (ffmpeg's pal8: the indices, then 256 entries
// of 4 bytes, blue, green, red, 255). A recording that shows only graphics pipes the frame
// buffer as it is and ffmpeg makes each pixel an exact 5x6 block: the pipe carries a 90th of the
// video's bytes and Mode13 scales nothing. One that shows text as well pipes the video's width at
// a third of its height (text is 720 dots wide, which does not divide 1600): each row built once,
// graphics rows written twice, and ffmpeg triples the rows.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

class PipedVideo {
 public:
  explicit PipedVideo(bool has_text);

  int width() const { return width_; }
  int height() const { return height_; }
  // ffmpeg's names for the piped pixels and for the filter that brings them to the video's size.
  static const char* pixel_format() { return "pal8"; }
  std::string filter() const;

  // Refresh `frame` of `screen` as piped: the indices, top row first, then the palette.
  std::span<const std::uint8_t> frame(const pc::VgaState& screen, std::uint64_t frame);

 private:
  void pipe_picture();
  void pipe_scaled_rows();
  void pipe_palette();

  int width_;
  int height_;
  pc::IndexedImage image_;
  std::vector<int> source_x_;  // for a scaled row: each piped column's source column
  int source_x_for_ = 0;       // the source width that source_x_ is for
  std::vector<std::uint8_t> bytes_;
};

}  // namespace mode13::host
