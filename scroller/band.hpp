#pragma once

// The band's two operations of every frame after the scroller step, in this order.

#include "content/show_content.hpp"
#include "machine/video_adapter.hpp"
#include "scroller/scroller.hpp"

namespace mode13 {

// The lowest band_y at which the band's 34 rows still lie on the 200 screen rows, and the lowest
// lower turning row, one below it: a band that turns there stays on the screen.
inline constexpr unsigned kLowestBandY = kScreenHeight - kBandRows;  // 166
inline constexpr unsigned kLowestBandBottom = kLowestBandY + 1;      // 167

// Moves the band one screen row up or down between its turning rows, or leaves it standing.
void move_band(ScrollBand& band);

// Lays the text over the picture rows under the band and copies the band's 34 rows to the screen
// as soon as a vertical retrace is in progress.
void compose_and_blit(Scroller& scroller, const ShowContent& content, VideoAdapter& video);

}  // namespace mode13
