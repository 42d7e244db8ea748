#pragma once

// The real PC as compiled code reaches it: port I/O, memory by linear address, and BIOS and DOS
// interrupts through the start-up's routines (startup.asm). Compiled code runs in flat real mode
// with every address an offset from the program's load address, so linear address L is the
// pointer L - base.

#include <cstdint>

namespace mode13::dos {

// The registers an interrupt takes and leaves; the layout is the one startup.asm reads.
struct DosRegisters {
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t ecx = 0;
  std::uint32_t edx = 0;
  std::uint32_t esi = 0;
  std::uint32_t edi = 0;
  std::uint32_t ebp = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
  std::uint16_t flags = 0;
};

inline constexpr std::uint16_t kCarryFlag = 0x0001;
inline constexpr std::uint16_t kZeroFlag = 0x0040;

extern "C" {
std::uint32_t dos_program_base();
std::uint16_t dos_psp_segment();
void dos_int10(DosRegisters* registers);
void dos_int16(DosRegisters* registers);
void dos_int21(DosRegisters* registers);
// From now on every timer tick calls call(context) after the BIOS's own tick handler; a null call
// gives interrupt 08h back to the BIOS.
void dos_set_tick_call(void (*call)(void*), void* context);
}

inline void out_byte(std::uint16_t port, std::uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

inline std::uint8_t in_byte(std::uint16_t port) {
  std::uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

// Saves the interrupt flag and disables interrupts for as long as the object lives.
class InterruptsOff {
 public:
  InterruptsOff() { asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags_) : : "memory"); }
  ~InterruptsOff() { asm volatile("pushl %0\n\tpopfl" : : "r"(flags_) : "memory", "cc"); }
  InterruptsOff(const InterruptsOff&) = delete;
  InterruptsOff& operator=(const InterruptsOff&) = delete;

 private:
  std::uint32_t flags_;
};

// The pointer through which compiled code reaches linear address `linear` (below 1 MB).
template <typename T = std::uint8_t>
T* at_linear(std::uint32_t linear) {
  return reinterpret_cast<T*>(linear - dos_program_base());
}

// The linear address that pointer `p` reaches.
inline std::uint32_t linear_of(const void* p) {
  return reinterpret_cast<std::uint32_t>(p) + dos_program_base();
}

// Segment and offset of a linear address below 1 MB, with the offset below 16.
struct FarAddress {
  std::uint16_t segment;
  std::uint16_t offset;
};
inline FarAddress far_address(std::uint32_t linear) {
  return {static_cast<std::uint16_t>(linear >> 4), static_cast<std::uint16_t>(linear & 15)};
}

}  // namespace mode13::dos
