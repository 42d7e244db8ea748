#pragma once

// A player's static data: the content image's header, and right behind it the show whose content
// is the image's payload, so that the content image lies in the program exactly as in a .show
// file and `mode13 build` can patch another one over it. The native player and the DOS player
// each hold one, and check it before the show starts (the show changes its content in place).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "content/image_header.hpp"
#include "show/show.hpp"

namespace mode13 {

struct PlayerImage {
  ImageHeader header;
  Show show;
};
static_assert(offsetof(PlayerImage, show) == sizeof(ImageHeader));
static_assert(offsetof(Show, content) == 0);

// The player's data for the version 2 image of `payload`, whose check value is `check`, made
// when the player is compiled.
constexpr PlayerImage player_image(std::uint32_t check,
                                   const std::array<std::uint8_t, kPayloadSize>& payload) {
  PlayerImage image{};
  image.header = image_header(check);
  image.show.content = std::bit_cast<ShowContent>(payload);
  return image;
}

// What is wrong with the image in the player's data, as a reader of the same bytes in a file
// would find it: ImageFault::check when a byte of the show has changed since it was built, none
// when the player may play it. Only before the show has started.
inline ImageFault player_image_fault(const PlayerImage& image) {
  return image_fault(
      image.header,
      PayloadBytes(reinterpret_cast<const std::uint8_t*>(&image.show.content), kPayloadSize));
}

}  // namespace mode13
