#pragma once

// A PC that does nothing and takes no time, for running the show's script commands where only
// their reading and the settings they leave matter: the check of a script. Every transfer is
// dropped, every wait returns at once (the tick count moves on by one at each wait, so that the
// pause command's loop ends), and the adapter has no built-in fonts.

#include "machine/timeless_services.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::authoring {

class NullMachine final : public VideoAdapter, public TimelessServices {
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
};

}  // namespace mode13::authoring
