#pragma once

// The real PC under DOS: the show's machine interfaces on the VGA's ports and memory, the timer,
// the speaker, the keyboard BIOS and DOS, for the DOS player only (the software model of a PC that
// every other player steps is machine/pc/). Its timing is the hardware's own. The video operations
// are in dos_video.cpp, the timer, speaker, keyboard and DOS in dos_services.cpp.

#include <cstdint>

#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::dos {

class DosPc : public VideoAdapter, public MachineServices {
 public:
  // VideoAdapter
  void set_graphics_mode() override;
  void set_text_mode() override;
  void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) override;
  void dac_write(std::uint8_t first, std::uint16_t count,
                 std::span<const std::uint8_t> rgb) override;
  void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) override;
  void wait_retrace() override;
  void screen_off() override;
  void screen_on() override;
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override;
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) override;
  void write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) override;
  std::span<const std::uint8_t> rom_font(std::uint8_t selector) override;

  // MachineServices
  std::uint32_t read_ticks() override;
  std::uint32_t wait_tick_change(std::uint32_t seen) override;
  TickHandler install_tick_handler(TickHandler handler) override;
  void restore_tick_handler(TickHandler previous) override;
  void speaker_set_divisor(std::uint16_t frequency_hz) override;
  void speaker_on() override;
  void speaker_off() override;
  bool key_available() override;
  Keystroke read_key() override;
  void write_char(std::uint8_t c) override;
  [[noreturn]] void exit_process(std::uint8_t code) override;

  // The adapter's state read back, as the test variant reports it: the BIOS video mode (interrupt
  // 10h, AH = 0Fh) and bit 5 of sequencer register 1.
  std::uint8_t current_mode();
  bool display_blanked();

  // Reads of port 3DAh that the last wait_retrace made before it saw the retrace bit.
  std::uint32_t last_retrace_polls() const { return last_retrace_polls_; }

  // The count that the last speaker_set_divisor gave timer channel 2.
  std::uint16_t programmed_divisor() const { return divisor_; }

 private:
  TickHandler tick_handler_;  // none: the BIOS's own tick goes on alone
  std::uint32_t last_retrace_polls_ = 0;
  std::uint16_t divisor_ = 0;
};

}  // namespace mode13::dos
