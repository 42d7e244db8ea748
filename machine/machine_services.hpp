#pragma once

// What the show needs of the PC's timer, speaker, keyboard BIOS and DOS.

#include <cstdint>

namespace mode13 {

// A BIOS keystroke: scan code and character, as interrupt 16h hands it over.
struct Keystroke {
  std::uint8_t scan = 0;
  std::uint8_t character = 0;
};

// A user timer hook (interrupt 1Ch). The BIOS's own hook does nothing; it is the one with no call.
struct TickHandler {
  void (*call)(void* context) = nullptr;
  void* context = nullptr;

  friend constexpr bool operator==(const TickHandler&, const TickHandler&) = default;
};

class MachineServices {
 public:
  virtual ~MachineServices() = default;

  // The BIOS tick count at 0040:006Ch (32 bits), about 18.2 ticks a second.
  virtual std::uint32_t read_ticks() = 0;

  // Waits until the tick count differs from `seen` and returns it; at once if it already does.
  // This is the loop that reads the tick count until it changes.
  virtual std::uint32_t wait_tick_change(std::uint32_t seen) = 0;

  // Interrupt 21h, AX = 351Ch then 251Ch: from now on the timer tick calls `handler`; gives back
  // the previous handler, which is not called while the new one is installed.
  virtual TickHandler install_tick_handler(TickHandler handler) = 0;

  // Interrupt 21h, AX = 251Ch: puts the previous handler back.
  virtual void restore_tick_handler(TickHandler previous) = 0;

  // Programs channel 2 of the timer for a tone of `frequency_hz`: its divisor is 1193180 /
  // frequency_hz (integer division; divisor_for_frequency), 86h to port 43h, then the divisor's
  // low and high byte to port 42h.
  virtual void speaker_set_divisor(std::uint16_t frequency_hz) = 0;

  // Port 61h bits 0 and 1 set (channel 2 runs and drives the speaker) or cleared (silence).
  virtual void speaker_on() = 0;
  virtual void speaker_off() = 0;

  // Interrupt 16h, AH = 1: a keystroke waits; it stays in the buffer.
  virtual bool key_available() = 0;

  // Interrupt 16h, AH = 0: removes the oldest keystroke and gives it back, waiting if none is
  // there.
  virtual Keystroke read_key() = 0;

  // Interrupt 21h, AH = 2: one character to standard output.
  virtual void write_char(std::uint8_t c) = 0;

  // Interrupt 21h, AH = 4Ch: ends the process with `code`.
  [[noreturn]] virtual void exit_process(std::uint8_t code) = 0;
};

}  // namespace mode13
