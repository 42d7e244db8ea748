#include "effects/picture_effects.hpp"

#include <iterator>

#include "effects/fades.hpp"
#include "effects/transitions.hpp"

namespace mode13 {

namespace {

using PictureEffect = void (*)(const EffectContext&);

// The picture effects, indexed by selector. Any selector outside 0-10 runs entry 0 instead (see
// run_picture_effect); as an entry effect, 10 runs entry 0 as well (see run_entry_effect).
constexpr PictureEffect kPictureEffects[] = {
    copy_whole_blanked,        // 0: all at once, display blanked
    wipe_rows_upward,          // 1: rows from the bottom up
    wipe_rows_downward,        // 2: rows from the top down
    wipe_columns_leftward,     // 3: columns from right to left
    wipe_columns_rightward,    // 4: columns from left to right
    wipe_rows_to_middle,       // 5: rows from the top and bottom edges toward the middle
    wipe_rows_from_middle,     // 6: rows from the middle outward
    wipe_columns_to_middle,    // 7: columns from both sides toward the middle
    wipe_columns_from_middle,  // 8: columns from the middle outward
    fade_in_from_black,        // 9: fade in from black
    fade_out_while_running,    // 10: fade to black while the show goes on
};
static_assert(std::size(kPictureEffects) == kHighestPictureEffect + 1);

bool names_effect(std::int16_t n, std::int16_t last) {
  return n >= 0 && n <= last;
}

}  // namespace

void run_picture_effect(const EffectContext& effect, std::int16_t n) {
  kPictureEffects[names_effect(n, kHighestPictureEffect) ? n : kWholeBlankedEffect](effect);
}

void run_entry_effect(const EffectContext& effect, std::int16_t n) {
  run_picture_effect(effect, names_effect(n, kHighestEntryEffect) ? n : kWholeBlankedEffect);
}

void clear_picture(Picture& picture, std::int16_t n) {
  if (n == kFadeToBlackEffect) return;
  picture.pixels.fill(0);
}

}  // namespace mode13
