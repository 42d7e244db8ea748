// intro: the player. It takes no arguments and plays the show that its data holds; `mode13 build`
// makes new intros by patching another content image over that data.

#include <array>
#include <cstdio>
#include <exception>

#include "host/viewer/run_for_viewer.hpp"
#include "show/player_image.hpp"

namespace {

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

}  // namespace

int main() {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data segment exactly as a .show file holds them.
  static constinit mode13::PlayerImage player = mode13::player_image(kBuiltinPayload);

  try {
    return mode13::host::run_for_viewer(player.show, {}, "intro");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "intro: %s\n", e.what());
    return 1;
  }
}
