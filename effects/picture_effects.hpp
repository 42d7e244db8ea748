#pragma once

#include <cstdint>

#include "content/show_content.hpp"
#include "effects/effect_context.hpp"

namespace mode13 {

// Picture effects 0-10: 0-9 bring the picture in, 0-10 take it away.
inline constexpr std::int16_t kWholeBlankedEffect = 0;
inline constexpr std::int16_t kFadeToBlackEffect = 10;
inline constexpr std::int16_t kHighestPictureEffect = kFadeToBlackEffect;
inline constexpr std::int16_t kHighestEntryEffect = kFadeToBlackEffect - 1;

// Runs picture effect n of the table of eleven and returns when it has finished. A selector
// outside 0-10 names no effect; it runs effect 0, the whole picture copied behind a blanked
// display, so the show goes on with the screen in a defined state.
void run_picture_effect(const EffectContext& effect, std::int16_t n);

// The entry effect: picture effect n for n in 0-9. Effect 10 runs frames of the show, which need
// the scroller's font, and start-up selects the font only after the entry effect; so 10, like any
// other selector outside 0-9, runs effect 0 and brings the picture in at once.
void run_entry_effect(const EffectContext& effect, std::int16_t n);

// Unless n is 10 (the fade to black, which keeps the picture), every picture pixel becomes 0.
void clear_picture(Picture& picture, std::int16_t n);

}  // namespace mode13
