// The DOS machine's VGA adapter operations: the BIOS for mode sets and fonts, the adapter's ports
// and memory for everything else.

#include <algorithm>
#include <cstring>

#include "machine/dos/dos_pc.hpp"
#include "machine/dos/real_mode.hpp"

namespace mode13::dos {

namespace {

constexpr std::uint32_t kFrameBufferLinear = 0xA0000;  // A000:0000
constexpr std::uint32_t kTextCellsLinear = 0xB8000;    // B800:0000

constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kDacReadIndex = 0x3C7;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kInputStatus1 = 0x3DA;

constexpr std::uint8_t kVerticalRetrace = 0x08;  // port 3DAh bit 3

// A register behind an index port: index to `port`, value to `port` + 1.
void write_register(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  out_byte(port, index);
  out_byte(port + 1, value);
}

std::uint8_t read_register(std::uint16_t port, std::uint8_t index) {
  out_byte(port, index);
  return in_byte(port + 1);
}

void set_mode(std::uint8_t mode) {
  DosRegisters r;
  r.eax = mode;  // AH = 0: set video mode
  dos_int10(&r);
}

// Plane 2 at A000:0000, where the character generator lies: the sequencer writes plane 2 only
// and addresses memory sequentially, the graphics controller reads plane 2 without odd/even and
// maps 64 KB at A000h. Closing gives text mode's settings back. Each write in this order.
struct RegisterWrite {
  std::uint16_t port;
  std::uint8_t index;
  std::uint8_t value;
};
constexpr RegisterWrite kOpenPlane2[] = {{kSequencerIndex, 2, 0x04},
                                         {kSequencerIndex, 4, 0x07},
                                         {kGraphicsIndex, 5, 0x00},
                                         {kGraphicsIndex, 6, 0x04},
                                         {kGraphicsIndex, 4, 0x02}};
constexpr RegisterWrite kClosePlane2[] = {{kSequencerIndex, 2, 0x03},
                                          {kSequencerIndex, 4, 0x03},
                                          {kGraphicsIndex, 5, 0x10},
                                          {kGraphicsIndex, 6, 0x0E},
                                          {kGraphicsIndex, 4, 0x00}};

void write_registers(std::span<const RegisterWrite> writes) {
  for (const RegisterWrite& w : writes) write_register(w.port, w.index, w.value);
}

// Copies `bytes` into the memory at `linear` from byte `offset` on, as far as `size` reaches.
void write_memory(std::uint32_t linear, std::size_t size, std::size_t offset,
                  std::span<const std::uint8_t> bytes) {
  if (offset >= size) return;
  std::memcpy(at_linear(linear) + offset, bytes.data(), std::min(bytes.size(), size - offset));
}

// The bytes of the table that INT 10h AX=1130h gives for a selector: 256 glyphs of the font's
// height for the three whole fonts, the upper 128 glyphs of the 8x8 font for 4. Every other
// selector points at a table of another shape (a vector, 9-dot replacement glyphs); the show gets
// as much as the largest font would take, which lies in the BIOS's memory all the same.
std::size_t font_table_size(std::uint8_t selector) {
  switch (selector) {
    case 2:
      return 256 * 14;
    case 3:
      return 256 * 8;
    case 4:
      return 128 * 8;
    default:
      return 256 * 16;
  }
}

}  // namespace

void DosPc::set_graphics_mode() {
  set_mode(0x13);
}

void DosPc::set_text_mode() {
  set_mode(0x03);
}

void DosPc::write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) {
  write_memory(kFrameBufferLinear, kPixelCount, offset, bytes);
}

void DosPc::write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) {
  write_memory(kTextCellsLinear, kTextCellsSize, offset, bytes);
}

void DosPc::dac_write(std::uint8_t first, std::uint16_t count, std::span<const std::uint8_t> rgb) {
  const std::size_t n = std::min<std::size_t>(std::size_t{count} * 3, rgb.size());
  out_byte(kDacWriteIndex, first);
  for (std::size_t i = 0; i < n; ++i) out_byte(kDacData, rgb[i]);
}

void DosPc::dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) {
  const std::size_t n = std::min<std::size_t>(std::size_t{count} * 3, out.size());
  out_byte(kDacReadIndex, first);
  for (std::size_t i = 0; i < n; ++i) out[i] = in_byte(kDacData);
}

void DosPc::wait_retrace() {
  std::uint32_t polls = 0;
  while ((in_byte(kInputStatus1) & kVerticalRetrace) == 0) ++polls;
  last_retrace_polls_ = polls;
}

void DosPc::screen_off() {
  const std::uint8_t v = read_register(kSequencerIndex, kClockingModeRegister);
  write_register(kSequencerIndex, kClockingModeRegister, v | kScreenOffBit);
}

bool DosPc::display_blanked() {
  return (read_register(kSequencerIndex, kClockingModeRegister) & kScreenOffBit) != 0;
}

std::uint8_t DosPc::current_mode() {
  DosRegisters r;
  r.eax = 0x0F00;
  dos_int10(&r);
  return static_cast<std::uint8_t>(r.eax & 0x7F);  // bit 7: the mode was set keeping memory
}

void DosPc::screen_on() {
  const std::uint8_t v = read_register(kSequencerIndex, kClockingModeRegister);
  write_register(kSequencerIndex, kClockingModeRegister,
                 static_cast<std::uint8_t>(v & ~kScreenOffBit));
}

void DosPc::read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) {
  write_registers(kOpenPlane2);
  std::memcpy(out.data(), at_linear(kFrameBufferLinear), kCharGeneratorSize);
  write_registers(kClosePlane2);
}

void DosPc::write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) {
  write_registers(kOpenPlane2);
  std::memcpy(at_linear(kFrameBufferLinear), in.data(), kCharGeneratorSize);
  write_registers(kClosePlane2);
}

std::span<const std::uint8_t> DosPc::rom_font(std::uint8_t selector) {
  DosRegisters r;
  r.eax = 0x1130;
  r.ebx = std::uint32_t{selector} << 8;  // BH
  dos_int10(&r);
  const std::uint32_t linear = (std::uint32_t{r.es} << 4) + (r.ebp & 0xFFFF);
  return {at_linear<const std::uint8_t>(linear), font_table_size(selector)};
}

}  // namespace mode13::dos
