#include "effects/picture_effects.hpp"

namespace mode13 {

// TEMPORARY stand-in until the picture transitions are built: every effect copies the whole
// picture to the frame buffer at once.
void run_picture_effect(Show& show, std::int16_t n) {
  (void)n;
  show.video->write_frame_buffer(0, show.content.picture.pixels);
}

void clear_picture(Show& show, std::int16_t n) {
  if (n == kFadeToBlackEffect) return;
  show.content.picture.pixels.fill(0);
}

}  // namespace mode13
