// The software PC's VGA adapter operations.

#include <algorithm>

#include "machine/pc/bios_fonts.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::pc {

void SoftwarePc::set_graphics_mode() {
  set_mode_13h(vga_);
  trace(TraceKind::mode, static_cast<std::uint64_t>(VideoMode::graphics));
}

void SoftwarePc::set_text_mode() {
  set_mode_3(vga_);
  trace(TraceKind::mode, static_cast<std::uint64_t>(VideoMode::text));
}

void SoftwarePc::write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) {
  // Tested before the subtraction below, which is unsigned and would wrap to a huge length for an
  // offset past the end.
  if (offset >= vga_.frame_buffer.size()) return;
  // Clips at the end of the buffer, so the transfer's ring never wraps here: 100 bytes sent to 40
  // before the end store only the first 40.
  const std::size_t n = std::min(bytes.size(), vga_.frame_buffer.size() - offset);
  transfer_in(vga_.frame_buffer.data(), vga_.frame_buffer.size(), offset, bytes.first(n),
              kVideoMemoryByteNs);
}

void SoftwarePc::write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (offset >= vga_.text_cells.size()) return;
  const std::size_t n = std::min(bytes.size(), vga_.text_cells.size() - offset);
  transfer_in(vga_.text_cells.data(), vga_.text_cells.size(), offset, bytes.first(n),
              kVideoMemoryByteNs);
}

// The DAC's registers are 6 bits wide: each keeps the low 6 bits of the byte it is given.
void SoftwarePc::dac_write(std::uint8_t first, std::uint16_t count,
                           std::span<const std::uint8_t> rgb) {
  // Three components per register, cut to what the caller supplied: count 2 with only 5 bytes
  // writes 5 components, leaving the second register's blue as it was.
  const std::size_t n = std::min<std::size_t>(std::size_t{count} * 3, rgb.size());
  DacEntries components;
  for (std::size_t i = 0; i < n; ++i) components[i] = rgb[i] & kDacComponentMask;
  // No clipping here: a run past the last register goes on at register 0, through the transfer's
  // ring.
  transfer_in(vga_.dac.data(), vga_.dac.size(), std::size_t{first} * 3,
              std::span(components).first(n), kDacComponentNs);
}

void SoftwarePc::dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) {
  const std::size_t n = std::min<std::size_t>(std::size_t{count} * 3, out.size());
  // Copied before the time passes, so the caller gets the registers as they stood when the read
  // began.
  for (std::size_t i = 0; i < n; ++i)
    out[i] = vga_.dac[(std::size_t{first} * 3 + i) % vga_.dac.size()];
  pass_time(n * kDacComponentNs);
}

void SoftwarePc::wait_retrace() {
  // Inside a retrace this returns at once with the clock unmoved, so two calls in a row can share
  // one retrace. Otherwise the program may be held in this wait between steps, and a stop unwinds
  // it from here.
  if (!in_retrace()) advance_to(next_retrace_at_);
}

void SoftwarePc::screen_off() {
  vga_.sequencer.clocking_mode |= kScreenOffBit;
  trace(TraceKind::screen_off);
}

void SoftwarePc::screen_on() {
  vga_.sequencer.clocking_mode &= static_cast<std::uint8_t>(~kScreenOffBit);
  trace(TraceKind::screen_on);
}

void SoftwarePc::read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) {
  std::copy(vga_.char_generator.begin(), vga_.char_generator.end(), out.begin());
  pass_time(kCharGeneratorSize * kVideoMemoryByteNs);
}

void SoftwarePc::write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) {
  transfer_in(vga_.char_generator.data(), vga_.char_generator.size(), 0, in, kVideoMemoryByteNs);
}

std::span<const std::uint8_t> SoftwarePc::rom_font(std::uint8_t selector) {
  return bios_font(selector);
}

}  // namespace mode13::pc
