#pragma once

// A machine for show tests that keeps a log of every call the show makes, in order, and holds
// the adapter's memory so that tests can look at what the show wrote. Nothing takes time here:
// waits return at once, and the keyboard and tick count follow what the test sets up.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine_services.hpp"
#include "machine/pc/bios_fonts.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::testing {

struct ExitCalled {
  std::uint8_t code;
};

class RecordingMachine final : public VideoAdapter, public MachineServices {
 public:
  std::vector<std::string> log;
  std::array<std::uint8_t, kPixelCount> frame_buffer{};
  std::array<std::uint8_t, kTextCellsSize> text_cells{};
  std::array<std::uint8_t, kCharGeneratorSize> char_generator{};
  std::array<std::uint8_t, 768> dac{};
  std::deque<Keystroke> keys;
  std::uint32_t ticks = 0;
  TickHandler handler;
  // Called at every wait_retrace, so a test can act between frames (press keys, run ticks).
  std::function<void()> on_retrace;

  void set_graphics_mode() override {
    note("set_graphics_mode");
    frame_buffer.fill(0);
  }
  void set_text_mode() override { note("set_text_mode"); }
  void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    note("write_frame_buffer " + std::to_string(offset) + " " + std::to_string(bytes.size()));
    for (std::size_t i = 0; i < bytes.size() && offset + i < frame_buffer.size(); ++i)
      frame_buffer[offset + i] = bytes[i];
  }
  void dac_write(std::uint8_t first, std::uint16_t count,
                 std::span<const std::uint8_t> rgb) override {
    note("dac_write " + std::to_string(first) + " " + std::to_string(count));
    for (std::size_t i = 0; i < std::size_t{count} * 3 && i < rgb.size(); ++i)
      dac[(first * 3 + i) % dac.size()] = rgb[i];
  }
  void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) override {
    note("dac_read " + std::to_string(first) + " " + std::to_string(count));
    for (std::size_t i = 0; i < std::size_t{count} * 3 && i < out.size(); ++i)
      out[i] = dac[(first * 3 + i) % dac.size()];
  }
  void wait_retrace() override {
    note("wait_retrace");
    if (on_retrace) on_retrace();
  }
  void screen_off() override { note("screen_off"); }
  void screen_on() override { note("screen_on"); }
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override {
    note("read_char_generator");
    std::copy(char_generator.begin(), char_generator.end(), out.begin());
  }
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) override {
    note("write_char_generator");
    std::copy(in.begin(), in.end(), char_generator.begin());
  }
  void write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    note("write_text_cells " + std::to_string(offset) + " " + std::to_string(bytes.size()));
    for (std::size_t i = 0; i < bytes.size() && offset + i < text_cells.size(); ++i)
      text_cells[offset + i] = bytes[i];
  }
  std::span<const std::uint8_t> rom_font(std::uint8_t selector) override {
    note("rom_font " + std::to_string(selector));
    return pc::bios_font(selector);
  }

  std::uint32_t read_ticks() override {
    note("read_ticks");
    return ticks;
  }
  std::uint32_t wait_tick_change(std::uint32_t seen) override {
    note("wait_tick_change");
    if (ticks == seen) tick();
    return ticks;
  }
  TickHandler install_tick_handler(TickHandler h) override {
    note("install_tick_handler");
    const TickHandler previous = handler;
    handler = h;
    return previous;
  }
  void restore_tick_handler(TickHandler previous) override {
    note("restore_tick_handler");
    handler = previous;
  }
  void speaker_set_divisor(std::uint16_t frequency_hz) override {
    note("speaker_set_divisor " + std::to_string(frequency_hz));
  }
  void speaker_on() override { note("speaker_on"); }
  void speaker_off() override { note("speaker_off"); }
  bool key_available() override {
    note("key_available");
    return !keys.empty();
  }
  Keystroke read_key() override {
    note("read_key");
    const Keystroke k = keys.empty() ? Keystroke{} : keys.front();
    if (!keys.empty()) keys.pop_front();
    return k;
  }
  void write_char(std::uint8_t c) override { note("write_char " + std::to_string(c)); }
  [[noreturn]] void exit_process(std::uint8_t code) override {
    note("exit_process " + std::to_string(code));
    throw ExitCalled{code};
  }

  // One timer tick: the count rises and the installed handler runs.
  void tick() {
    ++ticks;
    if (handler.call) handler.call(handler.context);
  }

  // The calls logged so far whose text begins with `prefix`.
  std::size_t count(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& entry : log) n += entry.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  void note(std::string entry) { log.push_back(std::move(entry)); }
};

}  // namespace mode13::testing
