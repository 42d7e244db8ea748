#pragma once

// The software PC seen call by call: every machine call the show makes goes through to a real
// SoftwarePc, with its exact timing, and the probe notes the call and the show time at which it
// began and ended. The probe steps the PC refresh by refresh and hands each refresh to
// `on_refresh`, so a test sees each frame as the monitor showed it, and the PC's trace is kept
// whole.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"
#include "support/speaker_ticks.hpp"

namespace mode13::testing {

class ProbedPc final : public VideoAdapter, public MachineServices {
 public:
  struct Call {
    std::string name;  // as RecordingMachine logs it: "dac_read 0 256", "wait_retrace"
    pc::Nanos start = 0;
    pc::Nanos end = 0;
  };

  std::vector<Call> calls;
  std::function<void(std::uint64_t frame, const pc::VgaState& screen)> on_refresh;
  std::function<void(const Call&)> after_call;  // right after each call, while the PC is still
  TraceLog trace;                               // every event the PC reported
  pc::SoftwarePc pc;

  ProbedPc() { pc.keep_trace(true); }

  // Makes this probe `show`'s machine and runs `program` on the PC to its end.
  pc::RunOutcome run(Show& show, const std::function<void()>& program) {
    show.video = this;
    show.services = this;
    return run(program);
  }
  pc::RunOutcome run(const std::function<void()>& program) {
    pc.start(program);
    while (step(pc::kNever) != pc::Pause::program_end) {
    }
    return pc.outcome();
  }

  // After the program: the clock runs on to show time t, the monitor showing its last screen.
  void idle_until(pc::Nanos t) {
    while (step(t) != pc::Pause::time) {
    }
  }

  // The calls whose name is `name`, in order.
  std::vector<Call> named(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }

  // VideoAdapter
  void set_graphics_mode() override {
    note("set_graphics_mode", [&] { pc.set_graphics_mode(); });
  }
  void set_text_mode() override {
    note("set_text_mode", [&] { pc.set_text_mode(); });
  }
  void write_frame_buffer(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    note(sized("write_frame_buffer", offset, bytes.size()),
         [&] { pc.write_frame_buffer(offset, bytes); });
  }
  void dac_write(std::uint8_t first, std::uint16_t count,
                 std::span<const std::uint8_t> rgb) override {
    note(sized("dac_write", first, count), [&] { pc.dac_write(first, count, rgb); });
  }
  void dac_read(std::uint8_t first, std::uint16_t count, std::span<std::uint8_t> out) override {
    note(sized("dac_read", first, count), [&] { pc.dac_read(first, count, out); });
  }
  void wait_retrace() override {
    note("wait_retrace", [&] { pc.wait_retrace(); });
  }
  void screen_off() override {
    note("screen_off", [&] { pc.screen_off(); });
  }
  void screen_on() override {
    note("screen_on", [&] { pc.screen_on(); });
  }
  void read_char_generator(std::span<std::uint8_t, kCharGeneratorSize> out) override {
    note("read_char_generator", [&] { pc.read_char_generator(out); });
  }
  void write_char_generator(std::span<const std::uint8_t, kCharGeneratorSize> in) override {
    note("write_char_generator", [&] { pc.write_char_generator(in); });
  }
  void write_text_cells(std::size_t offset, std::span<const std::uint8_t> bytes) override {
    note(sized("write_text_cells", offset, bytes.size()),
         [&] { pc.write_text_cells(offset, bytes); });
  }
  std::span<const std::uint8_t> rom_font(std::uint8_t selector) override {
    return note("rom_font " + std::to_string(selector), [&] { return pc.rom_font(selector); });
  }

  // MachineServices
  std::uint32_t read_ticks() override {
    return note("read_ticks", [&] { return pc.read_ticks(); });
  }
  std::uint32_t wait_tick_change(std::uint32_t seen) override {
    return note("wait_tick_change", [&] { return pc.wait_tick_change(seen); });
  }
  TickHandler install_tick_handler(TickHandler handler) override {
    return note("install_tick_handler", [&] { return pc.install_tick_handler(handler); });
  }
  void restore_tick_handler(TickHandler previous) override {
    note("restore_tick_handler", [&] { pc.restore_tick_handler(previous); });
  }
  void speaker_set_divisor(std::uint16_t frequency_hz) override {
    note("speaker_set_divisor " + std::to_string(frequency_hz),
         [&] { pc.speaker_set_divisor(frequency_hz); });
  }
  void speaker_on() override {
    note("speaker_on", [&] { pc.speaker_on(); });
  }
  void speaker_off() override {
    note("speaker_off", [&] { pc.speaker_off(); });
  }
  bool key_available() override {
    return note("key_available", [&] { return pc.key_available(); });
  }
  Keystroke read_key() override {
    return note("read_key", [&] { return pc.read_key(); });
  }
  void write_char(std::uint8_t c) override {
    note("write_char " + std::to_string(c), [&] { pc.write_char(c); });
  }
  [[noreturn]] void exit_process(std::uint8_t code) override {
    calls.push_back({"exit_process " + std::to_string(code), pc.now(), pc.now()});
    pc.exit_process(code);
  }

 private:
  pc::Pause step(pc::Nanos until) {
    const pc::Pause pause = pc.step(until);
    trace.take(pc);
    if (pause == pc::Pause::refresh && on_refresh)
      on_refresh(pc.last_refresh().frame, *pc.last_refresh().screen);
    return pause;
  }

  static std::string sized(const char* name, std::size_t at, std::size_t count) {
    return std::string(name) + " " + std::to_string(at) + " " + std::to_string(count);
  }

  template <typename F>
  std::invoke_result_t<F&> note(std::string name, F&& f) {
    Call c{std::move(name), pc.now(), 0};
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      finish(std::move(c));
    } else {
      auto result = f();
      finish(std::move(c));
      return result;
    }
  }

  void finish(Call c) {
    c.end = pc.now();
    calls.push_back(std::move(c));
    if (after_call) after_call(calls.back());
  }
};

}  // namespace mode13::testing
