#pragma once

// A PC that does nothing and takes no time, for running the show's script commands where only
// their reading and the settings they leave matter: the check of a script. Every transfer is
// dropped, every wait returns at once (the tick count moves on by one at each wait, so that the
// pause command's loop ends), and the adapter has no built-in fonts.

#include <cstdlib>

#include "machine/machine_services.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::authoring {

class NullMachine final : public VideoAdapter, public MachineServices {
 public:
  void set_graphics_mode() override {}
  void set_text_mode() override {}
  void write_frame_buffer(std::size_t, std::span<const std::uint8_t>) override {}
  void dac_write(std::uint8_t, std::uint16_t, std::span<const std::uint8_t>) override {}
  void dac_read(std::uint8_t, std::uint16_t, std::span<std::uint8_t> out) override {
    for (std::uint8_t& b : out) b = 0;
  }
  void wait_retrace() override {}
  void screen_off() override {}
  void screen_on() override {}
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override {
    for (std::uint8_t& b : out) b = 0;
  }
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize>) override {}
  void write_text_cells(std::size_t, std::span<const std::uint8_t>) override {}
  std::span<const std::uint8_t> rom_font(std::uint8_t) override { return {}; }

  std::uint32_t read_ticks() override { return ticks_; }
  std::uint32_t wait_tick_change(std::uint32_t seen) override { return ticks_ = seen + 1; }
  TickHandler install_tick_handler(TickHandler) override { return {}; }
  void restore_tick_handler(TickHandler) override {}
  void speaker_set_divisor(std::uint16_t) override {}
  void speaker_on() override {}
  void speaker_off() override {}
  bool key_available() override { return false; }
  Keystroke read_key() override { return {}; }
  void write_char(std::uint8_t) override {}
  // No script command ends the process.
  [[noreturn]] void exit_process(std::uint8_t) override { std::abort(); }

 private:
  std::uint32_t ticks_ = 0;
};

}  // namespace mode13::authoring
