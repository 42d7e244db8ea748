#pragma once

// A standalone intro is a copy of a player program with the show's content image in place of the
// one the player carries: the native player, the DOS player and the Windows player are all
// patched the same way, by the command line and by the studio alike.

#include <cstdint>
#include <span>
#include <vector>

#include "content/content_image.hpp"

namespace mode13::authoring {

// The bytes of `player` with `image` over its embedded image. Throws std::runtime_error when the
// player holds no image to replace (ImageError when it holds several that are alike).
std::vector<std::uint8_t> player_with_image(std::span<const std::uint8_t> player,
                                            const ContentImage& image);

}  // namespace mode13::authoring
