#pragma once

#include "show/show.hpp"

namespace mode13 {

// Exclusive-or of every message byte with message_key, from byte 63 down to byte 0, in place.
void unscramble_message(Show& show);

// The message check: when the CRC-32 of the plain message differs from message_check (a damaged
// image, or one built with another key), the message becomes 64 spaces, so the show never
// displays bytes it cannot vouch for.
void check_message(Show& show);

// Writes the 64 message bytes to text row 0, cells 63 down to 0: attribute 7, then the character.
void show_closing_message(Show& show);

}  // namespace mode13
