#pragma once

#include <cstdint>

#include "effects/effect_context.hpp"

namespace mode13 {

inline constexpr std::int16_t kHighestOpeningEffect = 3;

// Runs opening effect n on the text screen as the program finds it, then the common ending that
// makes the closing message readable (once per run). A selector outside 0-3 names no effect; it
// runs effect 0, which leaves the screen as it is, so the message is still unscrambled and checked.
void run_opening_effect(const EffectContext& effect, std::int16_t n);

// Opening effect 0: nothing; the text screen is left unchanged.
void keep_text_screen(const EffectContext& effect);

// Opening effect 1: 64 fade steps toward black over all 256 DAC entries, one retrace each.
void fade_text_screen(const EffectContext& effect);

// Opening effects 2 and 3: 8 steps, each shifting every byte of the character generator by one
// bit, toward bit 0 (glyphs move right) or toward bit 7 (glyphs move left), two tick changes
// apart. After the 8th step every glyph is blank.
void slide_glyphs_right(const EffectContext& effect);
void slide_glyphs_left(const EffectContext& effect);

}  // namespace mode13
