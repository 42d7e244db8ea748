#pragma once

// A player program on disk made a standalone intro: its bytes with the show's content image in
// place of the one it carries (authoring/outputs/player_copy.hpp).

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
