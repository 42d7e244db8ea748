#pragma once

// The software PC: an infinitely fast CPU on a bus of its time, with a VGA adapter, the timer and
// speaker, the BIOS keyboard and DOS. It provides the show's machine interfaces. Time is virtual:
// it passes only inside the operations that wait and in adapter transfers, and the PC then steps
// from event to event in time order (retrace starts, BIOS ticks, scheduled keys). A host drives it
// through a handful of calls: give it a show to run, schedule or press keys, take frames at each
// refresh, read the speaker's changes.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "machine/machine_services.hpp"
#include "machine/pc/keyboard.hpp"
#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/trace.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::pc {

// What a host receives from the software PC while it runs.
class PcHost {
 public:
  virtual ~PcHost() = default;
  // The clock is about to reach `t`, the time of the next event. A real-time host waits here for
  // the wall clock and may deliver the keys pressed meanwhile with SoftwarePc::press_key.
  virtual void approach(Nanos t) { (void)t; }
  // Retrace `frame` starts: `screen` is what the monitor showed during refresh `frame`.
  virtual void refresh(std::uint64_t frame, const VgaState& screen) {
    (void)frame;
    (void)screen;
  }
  // A byte the program wrote to standard output.
  virtual void standard_output(std::uint8_t byte) { (void)byte; }
};

// How a run ended.
struct RunOutcome {
  enum class End { exited, stopped } end = End::exited;
  std::uint8_t exit_code = 0;
};

class SoftwarePc final : public VideoAdapter, public MachineServices {
 public:
  explicit SoftwarePc(PcHost* host = nullptr, TraceSink* trace = nullptr);

  // Set-up before a run.
  void set_text_screen(const TextScreen& screen);
  void schedule_key(Nanos t, Keystroke key);  // enters the keyboard buffer at show time t
  void stop_at(Nanos t);                      // a run still going at show time t is stopped

  // Runs a program until it exits or is stopped. Its stack is unwound in both cases.
  RunOutcome run(const std::function<void()>& program);

  // After the program has ended the monitor keeps showing its last screen: lets the clock run on
  // to time t, handing over the refreshes on the way.
  void idle_until(Nanos t);

  // A keystroke from the host, entering the buffer now; false when the buffer was full.
  bool press_key(Keystroke key) {
    ++keystrokes_delivered_;
    return keyboard_.push(key);
  }

  // Keystrokes that have reached the keyboard so far, scheduled or pressed, kept or dropped.
  std::uint64_t keystrokes_delivered() const { return keystrokes_delivered_; }

  // From a host's approach(): the run is stopped before the clock moves on.
  void request_stop() { stop_requested_ = true; }

  Nanos now() const { return now_; }
  const VgaState& vga() const { return vga_; }
  const PitSpeaker& speaker() const { return speaker_; }
  std::uint32_t tick_count() const { return tick_count_; }
  std::size_t keys_waiting() const { return keyboard_.count(); }
  bool running() const { return running_; }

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
  std::uint32_t read_ticks() override { return tick_count_; }
  std::uint32_t wait_tick_change(std::uint32_t seen) override;
  TickHandler install_tick_handler(TickHandler handler) override;
  void restore_tick_handler(TickHandler previous) override;
  void speaker_set_divisor(std::uint16_t frequency) override;
  void speaker_on() override;
  void speaker_off() override;
  bool key_available() override { return keyboard_.available(); }
  Keystroke read_key() override;
  void write_char(std::uint8_t c) override;
  [[noreturn]] void exit_process(std::uint8_t code) override;

 private:
  // A transfer into adapter memory that is under way: unit i lands in ring[(offset + i) % size]
  // when its bus time is over, so a refresh in the middle of it shows the units written so far.
  struct Transfer {
    std::uint8_t* ring = nullptr;
    std::size_t ring_size = 0;
    std::size_t offset = 0;
    const std::uint8_t* source = nullptr;
    std::size_t units = 0;
    std::size_t done = 0;
    Nanos start = 0;
    Nanos unit_ns = 0;
  };

  struct ScheduledKey {
    Nanos t;
    Keystroke key;
  };

  void advance_to(Nanos target);  // steps through every event up to `target`, then sets the clock
  void advance_one_event();       // steps to the next event, whatever it is
  Nanos next_event_time() const;
  void dispatch(Nanos t);
  void complete_transfer_to(Nanos t);
  void transfer_in(std::uint8_t* ring, std::size_t ring_size, std::size_t offset,
                   std::span<const std::uint8_t> source, Nanos unit_ns);
  void pass_time(Nanos duration) { advance_to(now_ + duration); }
  bool in_retrace() const;
  void trace(TraceKind kind, std::uint64_t a = 0, std::uint64_t b = 0);

  PcHost* host_;
  TraceSink* trace_;
  Nanos now_ = 0;
  std::uint64_t next_retrace_ = 1;  // retrace 0 is the one in progress at power-on
  std::uint64_t next_tick_ = 1;
  // Their times, kept beside them: the event loop asks for them at every step.
  Nanos next_retrace_at_ = retrace_start_ns(1);
  Nanos next_tick_at_ = tick_ns(1);
  Nanos retrace_ends_at_ = retrace_end_ns(0);  // of the last retrace started
  std::uint32_t tick_count_ = 0;
  TickHandler tick_handler_;  // the BIOS's own hook does nothing
  bool in_tick_handler_ = false;
  bool running_ = false;
  Nanos stop_at_ = ~Nanos{0};
  bool stop_requested_ = false;
  std::vector<ScheduledKey> scheduled_keys_;  // sorted by time
  std::size_t next_key_ = 0;
  std::uint64_t keystrokes_delivered_ = 0;
  Transfer transfer_;
  bool transfer_active_ = false;

  VgaState vga_;
  PitSpeaker speaker_;
  BiosKeyboard keyboard_;
};

}  // namespace mode13::pc
