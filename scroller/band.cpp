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

// The mask colours that lie in 0-255, as bytes. Unused places repeat a colour in use, so that a
// pixel is tested against all of them in the same straight-line comparisons (which the compiler
// turns into vector code); `count` 0 means that text covers every colour.
struct MaskBytes {
  std::array<std::uint8_t, kMaskColourCount> colours{};
  std::size_t count = 0;
};

MaskBytes mask_bytes(const MaskColours& masks) {
  MaskBytes m;
  for (std::uint16_t v : masks)
    if (v < kPaletteEntries) m.colours[m.count++] = static_cast<std::uint8_t>(v);
  for (std::size_t i = m.count; i < m.colours.size(); ++i) m.colours[i] = m.colours[0];
  return m;
}

// Lays one row of text over one band row: a text pixel other than 0 covers a picture pixel whose
// colour is not masked.
void lay_text(const std::uint8_t* text, std::uint8_t* band_row, std::size_t left, std::size_t right,
              const MaskBytes& masks) {
  if (masks.count == 0) {
    for (std::size_t x = left; x < right; ++x) band_row[x] = text[x] != 0 ? text[x] : band_row[x];
    return;
  }
  for (std::size_t x = left; x < right; ++x) {
    const std::uint8_t t = text[x], under = band_row[x];
    bool masked = false;
    for (std::uint8_t m : masks.colours) masked |= under == m;
    band_row[x] = t != 0 && !masked ? t : under;
  }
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

  const MaskBytes masks = mask_bytes(content.mask_colours);
  const std::size_t left = content.band.clip_left;
  const std::size_t right = std::min<std::size_t>(content.band.clip_right, kScreenWidth);
  for (std::size_t r = 0; r < kBandRows; ++r)
    lay_text(&scroller.scroll_area[r * kScrollAreaWidth], &composition[r * kScreenWidth], left,
             right, masks);

  video.wait_retrace();
  video.write_frame_buffer(y * kScreenWidth, composition);
}

}  // namespace mode13
