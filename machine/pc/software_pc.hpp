#pragma once

// The software PC: the model of a PC that the show runs on everywhere but under DOS (the real PC
// is machine/dos/). An infinitely fast CPU on a bus of its time, with a VGA adapter, the timer and
// speaker, the BIOS keyboard and DOS; it provides the show's machine interfaces. Time is virtual:
// it passes only inside the operations that wait and in adapter transfers, and the PC then steps
// from event to event in time order (retrace starts, BIOS ticks, scheduled keys).
//
// A host steps it, as a frontend steps an emulator core. The program (the show) runs on a stack
// of its own (fiber.hpp); a step runs it until the next retrace starts, until it ends, or until
// the clock reaches a time the host named, and the program's wait is then held where it is until
// the next step. Between two steps the host takes what the step made: the refresh (what the
// monitor showed), the speaker's changes (final up to now: sound up to now can be rendered), the
// bytes written to standard output and, if kept, the trace; and it may press keys. After the
// program's end the PC runs on without it, and the monitor keeps showing its last screen.
//
// software_pc_program.cpp holds the program and the steps, software_pc.cpp the clock's events
// and the services, software_pc_video.cpp the adapter's operations.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "machine/machine_services.hpp"
#include "machine/pc/fiber.hpp"
#include "machine/pc/keyboard.hpp"
#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/trace.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "machine/video_adapter.hpp"

namespace mode13::pc {

inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max();

// The program the PC runs.
enum class ProgramState : std::uint8_t {
  none,     // none was started: the PC shows the DOS prompt
  running,  // started, and between two steps held in a wait (or not yet begun)
  exited,   // it ended through exit_process, or by returning (code 0)
  stopped,  // the host stopped it
};

// How a program ended.
struct RunOutcome {
  enum class End { exited, stopped } end = End::exited;
  std::uint8_t exit_code = 0;
};

// One refresh of the monitor, handed over at the start of the retrace that ends it.
struct Refresh {
  std::uint64_t frame = 0;                    // retrace `frame` has started
  Nanos time = 0;                             // at retrace_start_ns(frame)
  const VgaState* screen = nullptr;           // what the monitor showed; valid until the next step
  ProgramState program = ProgramState::none;  // the program then
  std::uint8_t exit_code = 0;                 // once it has exited

  bool exited() const { return program == ProgramState::exited; }
};

// Where a step ended.
enum class Pause : std::uint8_t {
  refresh,      // a retrace started: last_refresh() is its refresh
  program_end,  // the program exited or was stopped
  time,         // the clock reached the time asked for
};

class SoftwarePc final : public VideoAdapter, public MachineServices {
 public:
  SoftwarePc();            // as at power-on: the DOS prompt, show time 0, no program
  ~SoftwarePc() override;  // a program still running is stopped first

  // Back to power-on: a program still running is stopped, the clock, the keyboard (its buffer and
  // the keys scheduled), the speaker and the adapter start again. The trace stays kept or not.
  void reset();

  // Set-up before a program starts.
  void set_text_screen(const TextScreen& screen);
  void schedule_key(Nanos t, Keystroke key);  // enters the keyboard buffer at show time t
  void keep_trace(bool keep) { keep_trace_ = keep; }

  // `program` runs from the next step on, at the current show time, on the PC's own stack. A
  // program still running is stopped first.
  void start(std::function<void()> program);

  // Runs the PC until the first of: the next retrace starts, the program ends, the clock reaches
  // `until` (after every event of that instant: retrace, tick, key, then this). Events that fall
  // on one nanosecond come in that order; the tick handler runs between two steps of the program.
  // Rethrows, on the host's stack, what the program threw besides an exit.
  Pause step(Nanos until = kNever);

  // Runs until the next retrace starts and gives its refresh; a program that ends on the way
  // ends, and the PC runs on without it.
  Refresh next_refresh();

  // Runs until the clock reaches t, the program ending on the way or not.
  void run_until(Nanos t);

  // Runs `program` to its end with no host: the refreshes pass unseen. A program still running at
  // show time `stop_at` is stopped there.
  RunOutcome run(std::function<void()> program, Nanos stop_at = kNever);

  // A program still running is stopped where it waits: its stack is unwound (its wait throws, and
  // the PC catches that at the bottom of the program's stack). Between steps only.
  void stop();

  ProgramState program() const { return program_; }
  RunOutcome outcome() const;  // of the program started last, once it has ended
  Nanos program_end() const { return program_end_; }  // show time of its exit or stop

  const Refresh& last_refresh() const { return last_refresh_; }
  std::uint64_t next_frame() const { return next_retrace_; }  // the retrace the PC waits for

  // A keystroke from the host, entering the buffer now; false when the buffer was full.
  bool press_key(Keystroke key) {
    ++keystrokes_delivered_;
    return keyboard_.push(key);
  }
  // Keystrokes that have reached the keyboard so far, scheduled or pressed, kept or dropped.
  std::uint64_t keystrokes_delivered() const { return keystrokes_delivered_; }

  // What the program wrote to standard output since the last call.
  std::string take_output();
  // The trace events since the last call (none unless kept), in `events` in place of its own.
  void take_trace(std::vector<TraceEvent>& events);

  Nanos now() const { return now_; }
  const VgaState& vga() const { return vga_; }
  const PitSpeaker& speaker() const { return speaker_; }
  std::uint32_t tick_count() const { return tick_count_; }
  std::size_t keys_waiting() const { return keyboard_.count(); }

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
  void speaker_set_divisor(std::uint16_t frequency_hz) override;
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

  // Thrown on the program's stack by exit_process and by a stop, and caught at its bottom
  // (run_program): neither crosses to the host's stack.
  struct ProcessExit {
    std::uint8_t code;
  };
  struct RunStopped {};

  void power_on();
  static void program_body(void* pc);  // the bottom of the program's stack
  void run_program();
  void resume_program();
  void pause(Pause kind);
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

  // The clock and its events.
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
  std::vector<ScheduledKey> scheduled_keys_;  // sorted by time
  std::size_t next_key_ = 0;
  std::uint64_t keystrokes_delivered_ = 0;
  Transfer transfer_;
  bool transfer_active_ = false;

  // The program and the step under way.
  Fiber fiber_;
  std::function<void()> program_fn_;
  ProgramState program_ = ProgramState::none;
  std::uint8_t exit_code_ = 0;
  Nanos program_end_ = 0;
  std::exception_ptr failure_;  // what the program threw, for the host's stack
  bool on_program_stack_ = false;
  bool stop_requested_ = false;
  Nanos until_ = kNever;
  Pause pause_ = Pause::refresh;
  bool paused_ = false;  // a step without the program has reached its pause
  Refresh last_refresh_;

  // What the host takes after each step.
  std::string output_;
  bool keep_trace_ = false;
  std::vector<TraceEvent> trace_events_;

  VgaState vga_;
  PitSpeaker speaker_;
  BiosKeyboard keyboard_;
};

}  // namespace mode13::pc
