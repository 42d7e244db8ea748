#include "scroller/fonts.hpp"

namespace mode13 {

// TEMPORARY stand-in until the fonts and glyph column are built: nothing to derive yet.
void select_font(Show& show) {
  (void)show;
}

}  // namespace mode13
