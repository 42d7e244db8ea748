#pragma once

#include "content/show_content.hpp"
#include "machine/video_adapter.hpp"

namespace mode13 {

// Exclusive-or of every message byte with message_key, from byte 63 down to byte 0, in place.
void unscramble_message(ClosingMessage& message);

// The message check: when the CRC-32 of the plain message differs from message_check (a damaged
// image, or one built with another key), the message becomes 64 spaces, so the show never
// displays bytes it cannot vouch for.
void check_message(ShowContent& content);

// Writes the 64 message bytes to text row 0, cells 63 down to 0: attribute 7, then the character.
void show_closing_message(const ClosingMessage& message, VideoAdapter& video);

}  // namespace mode13
