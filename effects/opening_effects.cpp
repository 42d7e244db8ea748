#include "effects/opening_effects.hpp"

#include <iterator>

#include "effects/closing_message.hpp"
#include "effects/fades.hpp"
#include "machine/delay.hpp"

namespace mode13 {

namespace {

using OpeningEffect = void (*)(const EffectContext&);

// The opening effects, indexed by selector; any selector outside 0-3 runs entry 0.
constexpr OpeningEffect kOpeningEffects[] = {
    keep_text_screen,    // 0: none
    fade_text_screen,    // 1: fade the text screen to black
    slide_glyphs_right,  // 2: glyphs slide right until they vanish
    slide_glyphs_left,   // 3: glyphs slide left until they vanish
};
static_assert(std::size(kOpeningEffects) == kHighestOpeningEffect + 1);

constexpr int kTextFadeSteps = 64;
constexpr int kSlideSteps = 8;                       // one pixel column of the 8 per step
constexpr std::uint16_t kSlidePauseHundredths = 10;  // two tick changes

// The common ending of every opening effect.
void finish_opening(ShowContent& content) {
  unscramble_message(content.closing_message);
  check_message(content);
}

// Eight times: the font as the screen shows it now, every byte shifted by `shift` (one bit), a
// pause, and the font back, shown at once. All 32 scan lines of each character are shifted.
template <typename Shift>
void slide_glyphs(const EffectContext& effect, Shift shift) {
  const auto image = effect.char_generator_image;
  for (int step = 0; step < kSlideSteps; ++step) {
    effect.video->read_char_generator(image);
    for (std::uint8_t& b : image) b = shift(b);
    delay_hundredths(*effect.services, kSlidePauseHundredths);
    effect.video->write_char_generator(image);
  }
}

}  // namespace

void run_opening_effect(const EffectContext& effect, std::int16_t n) {
  kOpeningEffects[n >= 0 && n <= kHighestOpeningEffect ? n : 0](effect);
  finish_opening(effect.content);
}

void keep_text_screen(const EffectContext& effect) {
  (void)effect;
}

void fade_text_screen(const EffectContext& effect) {
  for (int step = 0; step < kTextFadeSteps; ++step)
    fade_down_step(effect.work_palette, *effect.video);
}

// Bit 7 is the leftmost pixel: toward bit 0 moves a glyph one pixel right, and the pixel column
// that passes the cell's right edge is lost.
void slide_glyphs_right(const EffectContext& effect) {
  slide_glyphs(effect, [](std::uint8_t b) { return static_cast<std::uint8_t>(b >> 1); });
}

void slide_glyphs_left(const EffectContext& effect) {
  slide_glyphs(effect, [](std::uint8_t b) { return static_cast<std::uint8_t>(b << 1); });
}

}  // namespace mode13
