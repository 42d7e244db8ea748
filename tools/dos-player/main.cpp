// The DOS player: a DOS program that plays the show in its own data on the PC's VGA adapter,
// timer, speaker and keyboard. `mode13 build SOURCE -o NAME.EXE` makes new intros by patching
// another content image over that data. Built with MODE13_DOS_PROBE it is the test variant, the
// same program on a machine that also reports what it did (probe_pc.hpp).

#include <array>

#include "show/player_image.hpp"
#include "show/show_entry.hpp"

#ifdef MODE13_DOS_PROBE
#include "tools/dos-player/probe_pc.hpp"
#else
#include "machine/dos/dos_pc.hpp"
#endif

namespace {

constexpr std::uint32_t kBuiltinCheck =
#include "builtin_check.inc"
    ;

constexpr std::array<std::uint8_t, mode13::kPayloadSize> kBuiltinPayload = {
#include "builtin_payload.inc"
};

// The compiler must not reach `p`'s object by its absolute address: for an object beyond the
// first 64 KB that address would not fit the 16-bit displacement it chooses (see dos.ld).
template <typename T>
T* through_pointer(T* p) {
  asm("" : "+r"(p));
  return p;
}

// A damaged show does not play: one line, as the start-up's refusals say theirs, and status 1.
[[noreturn]] void refuse_damaged_show(mode13::ImageFault fault) {
  const char* const text =
      fault == mode13::ImageFault::check
          ? "This intro's show is damaged (its check value does not match); build it again.\r\n"
          : "This intro's show is damaged (its header is not a show's); build it again.\r\n";
  mode13::dos::DosPc dos;
  for (const char* c = text; *c; ++c) dos.write_char(static_cast<std::uint8_t>(*c));
  dos.exit_process(1);
}

}  // namespace

extern "C" [[noreturn]] void dos_main() {
  // The one show instance, constant-initialised so that the header and the payload lie in the
  // program's data exactly as a .show file holds them.
  [[gnu::section(".far_data")]] static constinit mode13::PlayerImage player =
      mode13::player_image(kBuiltinCheck, kBuiltinPayload);

  mode13::PlayerImage& image = *through_pointer(&player);
  if (const mode13::ImageFault fault = mode13::player_image_fault(image);
      fault != mode13::ImageFault::none)
    refuse_damaged_show(fault);

#ifdef MODE13_DOS_PROBE
  [[gnu::section(".far_data")]] static constinit mode13::dos::ProbeRecord record{};
  mode13::dos::ProbePc pc(*through_pointer(&record));
#else
  mode13::dos::DosPc pc;
#endif
  mode13::Show& show = image.show;
  show.video = &pc;
  show.services = &pc;
  mode13::run_show(show);
  pc.exit_process(0);
}
