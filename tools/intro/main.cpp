// intro: the player. It takes no arguments and plays the show that its data holds; `mode13 build`
// makes new intros by patching another content image over that data.

#include <array>
#include <bit>
#include <cstddef>

#include <cstdio>
#include <exception>
#include "content/show.hpp"

#include "host/viewer/run_for_viewer.hpp"

namespace {

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

constexpr mode13::PlayerImage player_image() {
  mode13::PlayerImage image{};
  image.header = mode13::kImageHeader;
  image.show.content = std::bit_cast<mode13::ShowContent>(kBuiltinPayload);
  return image;
}

}  // namespace

int main() {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data segment exactly as a .show file holds them.
  static constinit mode13::PlayerImage player = player_image();
  static_assert(offsetof(mode13::PlayerImage, show) == sizeof(mode13::ImageHeader));
  static_assert(offsetof(mode13::Show, content) == 0);

  try {
    return mode13::host::run_for_viewer(player.show, {}, "intro");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "intro: %s\n", e.what());
    return 1;
  }
}
