#include "scroller/band.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace mode13 {

namespace {

// The screen row at which the band is composed and copied. A band_y above 166 (outside the data
// model) is shown at 166, so the band's rows never leave the picture or the frame buffer.
std::size_t shown_band_y(const ScrollBand& band) {
  return std::min<unsigned>(band.band_y, kLowestBandY);
}

// Which picture colours 0-255 text never covers. Mask values above 255 match no colour.
std::array<bool, kPaletteEntries> masked_colours(const MaskColours& masks) {
  std::array<bool, kPaletteEntries> masked{};
  for (std::uint16_t m : masks)
    if (m < kPaletteEntries) masked[m] = true;
  return masked;
}

}  // namespace

// Between its turning rows the band moves one row a frame and shows each turning row in two
// frames. The screen's edges turn it as well, as if band_bottom could be at most 167 and band_top
// at least -1: a band moving down at row 166 or up at row 0 turns and stays, so a band that starts
// on the screen never leaves it, whatever its bounds.
void move_band(ScrollBand& band) {
  const unsigned y = band.band_y;
  if (band.band_motion == kBandStill) return;
  if (band.band_motion == kBandDown) {
    const unsigned bottom = std::min<unsigned>(band.band_bottom, kLowestBandBottom);
    if (y + 1 >= bottom) {
      band.band_motion = kBandUp;
    } else {
      band.band_y = static_cast<std::uint16_t>(y + 1);
    }
  } else if (y == 0 || y - 1 <= band.band_top) {
    band.band_motion = kBandDown;
  } else {
    band.band_y = static_cast<std::uint16_t>(y - 1);
  }
}

// Text shows only in the columns clip_left to clip_right - 1 that lie on the screen: a clip_right
// above 320 counts as 320, and an empty or crossed window (clip_left >= clip_right) shows no text.
void compose_and_blit(Scroller& scroller, const ShowContent& content, VideoAdapter& video) {
  CompositionBuffer& composition = scroller.composition;
  const std::size_t y = shown_band_y(content.band);
  std::memcpy(composition.data(), &content.picture.pixels[y * kScreenWidth], composition.size());

  const auto masked = masked_colours(content.mask_colours);
  const std::size_t left = content.band.clip_left;
  const std::size_t right = std::min<std::size_t>(content.band.clip_right, kScreenWidth);
  for (std::size_t r = 0; r < kBandRows; ++r) {
    const std::uint8_t* text = &scroller.scroll_area[r * kScrollAreaWidth];
    std::uint8_t* band_row = &composition[r * kScreenWidth];
    for (std::size_t x = left; x < right; ++x)
      if (text[x] != 0 && !masked[band_row[x]]) band_row[x] = text[x];
  }

  video.wait_retrace();
  video.write_frame_buffer(y * kScreenWidth, composition);
}

}  // namespace mode13
