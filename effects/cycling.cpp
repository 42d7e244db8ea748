#include "effects/cycling.hpp"

namespace mode13 {

// TEMPORARY stand-in until colour cycling is built: only the retrace wait.
void cycle_palette_step(Show& show) {
  show.video->wait_retrace();
}

}  // namespace mode13
