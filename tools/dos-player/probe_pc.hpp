#pragma once

// The DOS player's test variant: the real PC of the DOS player that also reports what the show
// did with it, read back from the hardware, to files in the current folder.
//
// The command line lists show frames, the main loop's passes counted by its keyboard polls (the
// n-th poll follows the n-th frame). After each listed frame the adapter's state as the hardware
// holds it goes to F<frame>.BIN, in the software PC's dump format: the mode (from interrupt 10h),
// the blanking bit (sequencer register 1), the DAC read back through ports 3C7h/3C9h and the frame
// buffer read back from A000h. After the last listed frame the variant presses a key of its own
// (space, put in the BIOS's keyboard buffer), so the show closes as it would for a viewer.
//
// At the exit it writes SPEAKER.LOG, every change of the speaker with the BIOS tick count at it;
// FONTS.BIN, the 8x8, 8x14 and 8x16 fonts as the BIOS gives them; and STATS.BIN, the pace of the
// main loop in reads of port 3DAh.

#include <array>
#include <cstdint>

#include "machine/dos/dos_pc.hpp"
#include "tools/dos-player/probe_files.hpp"

namespace mode13::dos {

// What the variant keeps for its files; far too large for the stack, so the player holds it.
struct ProbeRecord {
  static constexpr std::size_t kMaxEvents = 8192;
  std::array<SpeakerEvent, kMaxEvents> events;
  std::uint32_t event_count;
};

class ProbePc final : public DosPc {
 public:
  explicit ProbePc(ProbeRecord& record);

  void set_graphics_mode() override;
  void wait_retrace() override;
  bool key_available() override;
  std::uint32_t wait_tick_change(std::uint32_t seen) override;
  TickHandler install_tick_handler(TickHandler handler) override;
  void restore_tick_handler(TickHandler previous) override;
  void speaker_set_divisor(std::uint16_t frequency_hz) override;
  void speaker_on() override;
  void speaker_off() override;
  [[noreturn]] void exit_process(std::uint8_t code) override;

 private:
  static constexpr std::size_t kMaxDumpFrames = 32;

  static void on_tick(void* self);
  void note(SpeakerEvent::Kind kind, std::uint16_t divisor = 0);
  void read_command_line();
  void measure_idle_refresh();
  void dump_frame(std::uint32_t frame);
  void write_files();

  ProbeRecord& record_;
  std::array<std::uint32_t, kMaxDumpFrames> dump_frames_{};
  std::size_t dump_count_ = 0;
  std::size_t next_dump_ = 0;
  TickHandler show_handler_;
  bool in_handler_ = false;
  std::uint32_t polls_ = 0;
  std::array<std::uint32_t, 2> frame_waits_{};  // polls of this frame's first two waits
  std::size_t frame_wait_count_ = 0;
  bool waited_for_ticks_ = false;  // this frame waited for the timer's ticks
  std::uint32_t first_frame_ticks_ = 0;
  std::uint32_t last_measured_frame_ = 0;  // the last frame counted in the pace, and its ticks
  std::uint32_t last_measured_ticks_ = 0;
  PaceStats stats_{};
};

}  // namespace mode13::dos
