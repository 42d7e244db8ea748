#include "show/run_frame.hpp"
#include "effects/cycling.hpp"
#include "scroller/band.hpp"

namespace mode13 {

void run_frame(Show& show) {
  cycle_palette_step(show);
  scroller_step(show);
  move_band(show);
  compose_and_blit(show);
}

}  // namespace mode13
