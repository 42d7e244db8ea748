#pragma once

// A standalone intro is a copy of a player program with the show's content image in place of the
// one the player carries: the native player or the DOS player, patched the same way.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/content_image.hpp"

namespace mode13::tools {

// The bytes of `player` with `image` over its embedded image. Throws std::runtime_error naming
// the player when it cannot be read or holds no image.
std::vector<std::uint8_t> player_with_image(const std::filesystem::path& player,
                                            const ContentImage& image);

}  // namespace mode13::tools
