// intro: the player. It takes no arguments and plays the show that its data holds; `mode13 build`
// makes new intros by patching another content image over that data.

#include <array>
#include <cstdio>
#include <exception>
#include <string>

#include "host/window_or_terminal/run_for_viewer.hpp"
#include "io/file_errors.hpp"
#include "show/player_image.hpp"
#include "tools/common/damaged_show.hpp"
#include "tools/common/notices.hpp"

namespace {

// Every copy of the player, and so every intro built from it, carries Mode13's licence and the
// notices of the libraries it links in, as some of their licences ask of every copy.
[[gnu::used]] const unsigned char* const kCarriedNotices = mode13::tools::kNoticesText;

constexpr std::uint32_t kBuiltinCheck =
#include "builtin_check.inc"
    ;

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

// The name the player was started with, without its folder, so that a built intro's messages
// name it as its user knows it ("mine-intro: ...").
std::string program_name(const char* argv0) {
  const std::string path = argv0 && *argv0 ? argv0 : "intro";
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? "intro" : name;
}

}  // namespace

// Any arguments are ignored: the player takes no command line.
int main(int /*argc*/, char** argv) {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data segment exactly as a .show file holds them.
  static constinit mode13::PlayerImage player =
      mode13::player_image(kBuiltinCheck, kBuiltinPayload);

  const std::string program = program_name(argv[0]);
  if (const mode13::ImageFault fault = mode13::player_image_fault(player);
      fault != mode13::ImageFault::none) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), mode13::tools::damaged_show_text(fault));
    return mode13::tools::kDamagedShowStatus;
  }
  try {
    mode13::host::SessionOptions options;
    options.program = program;
    return mode13::host::run_for_viewer(player.show, options, program.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), mode13::io::error_text(e).c_str());
    return 1;
  }
}
