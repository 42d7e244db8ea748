// The Windows player: a Windows program that plays the show in its own data in a window with
// sound, through the Win32 API alone. `mode13 build SOURCE -o NAME.exe --target windows` makes new
// intros by patching another content image over that data. Built with MODE13_WINDOWS_PROBE it is
// the test variant, the same program that also writes the refreshes its command line lists
// (refresh_probe.hpp).

#include <array>
#include <exception>
#include <string>

#include "host/realtime/host_unavailable.hpp"
#include "host/windows/messages.hpp"
#include "host/windows/windows_run.hpp"
#include "show/player_image.hpp"
#include "tools/common/damaged_show.hpp"
#include "tools/common/notices.hpp"

#ifdef MODE13_WINDOWS_PROBE
#include "host/windows/refresh_probe.hpp"
#endif

namespace {

constexpr std::uint32_t kBuiltinCheck =
#include "builtin_check.inc"
    ;

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

}  // namespace

// The player takes no command line; the test variant reads its request from it.
int main(int argc, char** argv) {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data exactly as a .show file holds them.
  static constinit mode13::PlayerImage player =
      mode13::player_image(kBuiltinCheck, kBuiltinPayload);
  // Every copy of the player, and so every Windows program built from it, carries Mode13's
  // licence and the notices of the runtime it links in, as their licences ask of every copy: a
  // use the linker sees keeps the text when it leaves out what nothing uses.
  asm volatile("" : : "r"(mode13::tools::kNoticesText));

  const std::string program = mode13::host::program_name();
  const mode13::host::Messages messages(program);
  // A damaged show does not play: one line, before the window opens.
  if (const mode13::ImageFault fault = mode13::player_image_fault(player);
      fault != mode13::ImageFault::none) {
    messages.say(mode13::tools::damaged_show_text(fault));
    return mode13::tools::kDamagedShowStatus;
  }
  try {
    mode13::host::SessionOptions options;
    options.program = program;
    mode13::host::WindowsRunExtras extras;
#ifdef MODE13_WINDOWS_PROBE
    std::string error;
    const auto request = mode13::host::read_probe_request(argc, argv, error);
    if (!request) {
      messages.say(error);
      return 2;
    }
    mode13::host::RefreshProbe probe(*request);
    probe.schedule_keys(options);
    extras = {.views = {&probe}, .inputs = {&probe}, .speed = request->speed};
#else
    (void)argc;
    (void)argv;
#endif
    return mode13::host::run_in_windows_window(player.show, options, messages, extras);
  } catch (const mode13::host::HostUnavailable& e) {
    messages.say(e.what());
  } catch (const std::exception& e) {
    messages.say(e.what());
  }
  return 1;
}
