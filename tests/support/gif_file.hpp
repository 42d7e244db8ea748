#pragma once

// A GIF read back as a viewer shows it: each image laid on the canvas by the rules of GIF89a
// (transparent index, disposal of the image before), with its delay.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mode13::testing {

using Rgb = std::uint32_t;  // 0xRRGGBB

// A canvas pixel that no image has drawn yet: no colour of a GIF looks like it.
inline constexpr Rgb kUndrawn = 0xFF000000u;

struct ShownGif {
  struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    int colours = 0;             // entries of the colour table it is drawn with
    int transparent = -1;        // its transparent index, or -1
    int transparent_pixels = 0;  // pixels that kept what the canvas showed
    int disposal = 0;
  };
  int width = 0, height = 0;
  std::vector<std::pair<int, std::vector<Rgb>>> frames;  // start in hundredths, canvas
  std::vector<Image> images;
  std::vector<int> delays;
  int total = 0;      // hundredths in all
  std::string error;  // why the file could not be decoded; empty when it was
};

ShownGif decode_gif(const std::string& path);

}  // namespace mode13::testing
