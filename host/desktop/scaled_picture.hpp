#pragma once

// The monitor's picture drawn into a 32-bit pixel buffer, scaled with sharp pixels into a given
// place: each palette index is turned into the buffer's pixel format once, through a 256-entry
// table made from the palette, and only the source rows whose pixels look different from what
// the buffer shows are drawn again. Knows no window system: a window surface, or the texture
// that a GPU scales, is just a buffer here.

#include <array>
#include <cstdint>
#include <vector>

#include "machine/pc/vga/render.hpp"

namespace mode13::host {

// Where each 8-bit component lies in a 32-bit pixel, and the bits that make a pixel opaque.
struct PixelFormat32 {
  int red_shift = 16;
  int green_shift = 8;
  int blue_shift = 0;
  std::uint32_t opaque = 0;
  bool operator==(const PixelFormat32&) const = default;
};

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Area&) const = default;
};

struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
  int width = 0;
  int height = 0;
  PixelFormat32 format;
  bool operator==(const PixelTarget&) const = default;
};

// The smallest area that holds both.
Area bounding_box(const Area& a, const Area& b);

// The largest 4:3 area that fits a w x h target, centred: 320x200 pixels are 5 wide for every 6
// tall on a 4:3 monitor, and 720x400 likewise.
Area fit_4_3(int w, int h);

class ScaledPicture {
 public:
  // Draws `image` into `picture` (an area of `target`), black around it. Appends to `changed`
  // the parts of the target that it drew: everything on the first draw, after invalidate(), or
  // when the target, the place or the image's size differ from the last draw; else the rows
  // that look different, consecutive rows as one area.
  void draw(const pc::IndexedImage& image, const PixelTarget& target, Area picture,
            std::vector<Area>& changed);

  // The next draw() draws everything (the target lost what it showed).
  void invalidate() { full_ = true; }

 private:
  struct Layout {
    PixelTarget target;
    Area picture;
    int source_w = 0, source_h = 0;
    std::vector<int> column_start;  // source column sx shows in picture columns [sx], [sx + 1])
    std::vector<int> row_start;     // source row sy shows in picture rows [sy], [sy + 1])
  };

  bool lay_out(const pc::IndexedImage& image, const PixelTarget& target, Area picture);
  void clear_around_picture();
  // Draws source columns first..last of source row sy; the target area drawn.
  Area draw_span(const std::uint8_t* row, int sy, int first, int last);
  void set_colours(const pc::IndexedImage& image);
  // The first and `last` pixel of a row that look different from what the target shows; the
  // first is n (and last -1) when none does.
  int changed_span(const std::uint8_t* now, const std::uint8_t* before, int n, int& last) const;

  Layout layout_;
  bool full_ = true;
  std::array<std::uint32_t, 256> colours_{};        // the palette in the target's format
  std::array<std::uint32_t, 256> shown_colours_{};  // as the target shows them
  std::array<bool, 256> colour_changed_{};
  int changed_low_ = 0, changed_high_ = -1;  // the range of indices whose colour changed
  bool changed_range_only_ = true;           // every colour in that range changed
  std::vector<std::uint8_t> shown_;          // the indices the target shows
};

}  // namespace mode13::host
