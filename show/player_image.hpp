#pragma once

// A player's static data: the content image's header, and right behind it the show whose content
// is the image's payload, so that the content image lies in the program exactly as in a .show
// file and `mode13 build` can patch another one over it. The native player and the DOS player
// each hold one.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "content/content_image.hpp"
#include "show/show.hpp"

namespace mode13 {

struct PlayerImage {
  ImageHeader header;
  Show show;
};
static_assert(offsetof(PlayerImage, show) == sizeof(ImageHeader));
static_assert(offsetof(Show, content) == 0);

// The player's data for the image of `payload`, made when the player is compiled.
constexpr PlayerImage player_image(const std::array<std::uint8_t, kPayloadSize>& payload) {
  PlayerImage image{};
  image.header = kImageHeader;
  image.show.content = std::bit_cast<ShowContent>(payload);
  return image;
}

}  // namespace mode13
