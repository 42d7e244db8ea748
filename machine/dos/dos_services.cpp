// The DOS machine's timer, speaker, keyboard and DOS operations.

#include "machine/dos/dos_pc.hpp"
#include "machine/dos/real_mode.hpp"
#include "machine/speaker_divisor.hpp"

namespace mode13::dos {

namespace {

constexpr std::uint32_t kTickCountLinear = 0x46C;  // 0040:006Ch, 32 bits

constexpr std::uint16_t kTimerChannel2 = 0x42;
constexpr std::uint16_t kTimerControl = 0x43;
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kSpeakerGateAndData = 0x03;  // port 61h bits 0 (gate) and 1 (speaker)

// Channel 2, low byte then high byte, mode 3 (square wave), binary count. The show's own command
// would be 86h, the channel's counter-latch command, which leaves the mode and byte order as the
// BIOS set them; a BIOS that never sounded the speaker leaves channel 2 as the timer powered up,
// in a mode and byte order nobody chose. Programming them here gives the same tone everywhere.
constexpr std::uint8_t kChannel2SquareWave = 0xB6;

}  // namespace

std::uint32_t DosPc::read_ticks() {
  const InterruptsOff off;
  return *at_linear<volatile std::uint32_t>(kTickCountLinear);
}

std::uint32_t DosPc::wait_tick_change(std::uint32_t seen) {
  for (;;) {
    const std::uint32_t now = read_ticks();
    if (now != seen) return now;
  }
}

// The tick is interrupt 08h itself, chained to the BIOS's handler (see startup.asm), rather than
// the user hook 1Ch: the BIOS counts the tick and acknowledges the interrupt first, and the show's
// handler then runs with interrupts disabled on a stack of its own.
TickHandler DosPc::install_tick_handler(TickHandler handler) {
  const TickHandler previous = tick_handler_;
  tick_handler_ = handler;
  dos_set_tick_call(handler.call, handler.context);
  return previous;
}

void DosPc::restore_tick_handler(TickHandler previous) {
  tick_handler_ = previous;
  dos_set_tick_call(previous.call, previous.context);
}

void DosPc::speaker_set_divisor(std::uint16_t frequency_hz) {
  const std::uint16_t divisor = divisor_for_frequency(frequency_hz);
  divisor_ = divisor;
  const InterruptsOff off;
  out_byte(kTimerControl, kChannel2SquareWave);
  out_byte(kTimerChannel2, static_cast<std::uint8_t>(divisor));
  out_byte(kTimerChannel2, static_cast<std::uint8_t>(divisor >> 8));
}

// Read, change, write: the tick handler must not come between.
void DosPc::speaker_on() {
  const InterruptsOff off;
  out_byte(kSpeakerPort, in_byte(kSpeakerPort) | kSpeakerGateAndData);
}

void DosPc::speaker_off() {
  const InterruptsOff off;
  out_byte(kSpeakerPort, static_cast<std::uint8_t>(in_byte(kSpeakerPort) & ~kSpeakerGateAndData));
}

bool DosPc::key_available() {
  DosRegisters r;
  r.eax = 0x0100;
  dos_int16(&r);
  return (r.flags & kZeroFlag) == 0;
}

Keystroke DosPc::read_key() {
  DosRegisters r;
  r.eax = 0x0000;
  dos_int16(&r);
  return {static_cast<std::uint8_t>(r.eax >> 8), static_cast<std::uint8_t>(r.eax)};
}

void DosPc::write_char(std::uint8_t c) {
  DosRegisters r;
  r.eax = 0x0200;
  r.edx = c;
  dos_int21(&r);
}

// Interrupt 08h goes back to the BIOS before the program's memory does, whatever the show did.
void DosPc::exit_process(std::uint8_t code) {
  dos_set_tick_call(nullptr, nullptr);
  DosRegisters r;
  r.eax = 0x4C00u | code;
  dos_int21(&r);
  for (;;) {
  }
}

}  // namespace mode13::dos
