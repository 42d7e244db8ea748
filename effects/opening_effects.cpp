#include "effects/opening_effects.hpp"

#include "effects/closing_message.hpp"

namespace mode13 {

namespace {

// The common ending of every opening effect.
void finish_opening(Show& show) {
  unscramble_message(show);
  check_message(show);
}

}  // namespace

// TEMPORARY stand-in until the opening effects are built: every effect leaves the text screen as
// it is and goes straight to the common ending.
void run_opening_effect(Show& show, std::int16_t n) {
  (void)n;
  finish_opening(show);
}

}  // namespace mode13
