#include "scroller/band.hpp"

#include <algorithm>

namespace mode13 {

// TEMPORARY stand-in until the scroll band is built: no text, no movement.
void scroller_step(Show& show) {
  (void)show;
}
void move_band(Show& show) {
  (void)show;
}

// TEMPORARY stand-in until the scroll band is built: the picture rows under the band go to the
// screen after the retrace, without text. The band copy's bus time is what paces a frame.
void compose_and_blit(Show& show) {
  const std::size_t y = std::min<std::size_t>(show.content.band.band_y, kScreenHeight - kBandRows);
  const auto rows =
      std::span(show.content.picture.pixels).subspan(y * kScreenWidth, kBandRows * kScreenWidth);
  std::copy(rows.begin(), rows.end(), show.composition.begin());
  show.video->wait_retrace();
  show.video->write_frame_buffer(y * kScreenWidth, show.composition);
}

}  // namespace mode13
