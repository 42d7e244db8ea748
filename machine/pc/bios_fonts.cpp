/*
 * Maps a font selector to its BIOS font; values other than 2 and 3 give 8x16.
 */
#include "machine/pc/bios_fonts.hpp"

namespace mode13::pc {

std::span<const std::uint8_t> bios_font(std::uint8_t selector) {
  switch (selector) {
    case 3:
      return bios_font_8x8;
    case 2:
      return bios_font_8x14;
    default:
      return bios_font_8x16;
  }
}

}  // namespace mode13::pc
