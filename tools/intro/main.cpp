// intro: the player. It takes no arguments and plays the show that its data holds; `mode13 build`
// makes new intros by patching another content image over that data.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <exception>

#include "content/content_image.hpp"
#include "host/viewer/run_for_viewer.hpp"
#include "show/show.hpp"

namespace {

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

// The player's static data: the header, and right behind it the show whose content is the
// image's payload, so that the content image lies in the program exactly as in a .show file.
struct PlayerImage {
  mode13::ImageHeader header;
  mode13::Show show;
};

constexpr PlayerImage player_image() {
  PlayerImage image{};
  image.header = mode13::kImageHeader;
  image.show.content = std::bit_cast<mode13::ShowContent>(kBuiltinPayload);
  return image;
}

}  // namespace

int main() {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data segment exactly as a .show file holds them.
  static constinit PlayerImage player = player_image();
  static_assert(offsetof(PlayerImage, show) == sizeof(mode13::ImageHeader));
  static_assert(offsetof(mode13::Show, content) == 0);

  try {
    return mode13::host::run_for_viewer(player.show, {}, "intro");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "intro: %s\n", e.what());
    return 1;
  }
}
