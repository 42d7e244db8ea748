#include "tools/dos-player/probe_pc.hpp"

#include <span>

#include "machine/dos/dos_files.hpp"
#include "machine/dos/real_mode.hpp"

namespace mode13::dos {

namespace {

constexpr std::uint16_t kInputStatus1 = 0x3DA;
constexpr std::uint8_t kVerticalRetrace = 0x08;
constexpr std::uint32_t kFrameBufferLinear = 0xA0000;
constexpr std::size_t kDacBytes = 256 * 3;
constexpr std::uint16_t kSpaceKey = 0x3920;  // scan code 39h, character 20h

// F0001234.BIN for frame 1234: eight characters, as DOS names go.
void frame_file_name(std::uint32_t frame, char (&name)[13]) {
  name[0] = 'F';
  for (int i = 7; i >= 1; --i) {
    name[i] = static_cast<char>('0' + frame % 10);
    frame /= 10;
  }
  const char extension[] = ".BIN";
  for (int i = 0; i < 5; ++i) name[8 + i] = extension[i];
}

void write_file(const char* name, std::span<const std::uint8_t> bytes) {
  DosFile file(name);
  file.write(bytes);
}

void keep_fewest(std::uint32_t polls, std::uint32_t frame, std::uint32_t& fewest,
                 std::uint32_t& at_frame) {
  if (polls >= fewest) return;
  fewest = polls;
  at_frame = frame;
}

template <typename T>
std::span<const std::uint8_t> bytes_of(const T& value, std::size_t count = 1) {
  return {reinterpret_cast<const std::uint8_t*>(&value), sizeof(T) * count};
}

}  // namespace

ProbePc::ProbePc(ProbeRecord& record) : record_(record) {
  record_.event_count = 0;
  stats_.fewest_spare_polls = ~std::uint32_t{0};
  stats_.fewest_before_copy = ~std::uint32_t{0};
  stats_.fewest_before_cycling = ~std::uint32_t{0};
  read_command_line();
}

// The command tail at PSP:0080h: its length, then the characters. Decimal numbers, ascending.
void ProbePc::read_command_line() {
  const std::uint8_t* tail = at_linear<const std::uint8_t>(std::uint32_t{dos_psp_segment()} << 4);
  const std::size_t length = tail[0x80];
  std::uint32_t number = 0;
  bool in_number = false;
  for (std::size_t i = 0; i <= length; ++i) {
    const std::uint8_t c = i < length ? tail[0x81 + i] : ' ';
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      in_number = true;
    } else if (in_number) {
      if (dump_count_ < dump_frames_.size()) dump_frames_[dump_count_++] = number;
      number = 0;
      in_number = false;
    }
  }
}

// One refresh with nothing else to do, from the end of a retrace to the start of the next.
void ProbePc::measure_idle_refresh() {
  DosPc::wait_retrace();
  while ((in_byte(kInputStatus1) & kVerticalRetrace) != 0) {
  }
  DosPc::wait_retrace();
  stats_.idle_refresh_polls = last_retrace_polls();
}

void ProbePc::set_graphics_mode() {
  DosPc::set_graphics_mode();
  if (stats_.idle_refresh_polls == 0) measure_idle_refresh();
}

void ProbePc::wait_retrace() {
  DosPc::wait_retrace();
  if (frame_wait_count_ < frame_waits_.size())
    frame_waits_[frame_wait_count_] = last_retrace_polls();
  ++frame_wait_count_;
}

std::uint32_t ProbePc::wait_tick_change(std::uint32_t seen) {
  waited_for_ticks_ = true;
  return DosPc::wait_tick_change(seen);
}

// Poll n comes right after frame n. A frame right after a dump is left out of the pace: the dump
// took part of its time; and so is one that did not wait twice (a pause in the script) or waited
// for the timer (a delay in the script).
bool ProbePc::key_available() {
  const std::uint32_t frame = ++polls_;
  const bool after_dump = next_dump_ > 0 && dump_frames_[next_dump_ - 1] == frame - 1;
  const bool delayed = waited_for_ticks_;
  waited_for_ticks_ = false;
  if (frame == 1) {
    first_frame_ticks_ = read_ticks();
  } else if (!after_dump && !delayed && frame_wait_count_ == 2) {
    ++stats_.frames;
    const std::uint32_t now = read_ticks();
    stats_.ticks = now - first_frame_ticks_;
    if (last_measured_frame_ == frame - 1) {
      ++stats_.chained_frames;
      stats_.chained_ticks += now - last_measured_ticks_;
    }
    last_measured_frame_ = frame;
    last_measured_ticks_ = now;
    const std::uint32_t spare = frame_waits_[0] + frame_waits_[1];
    stats_.total_spare_polls += spare;
    keep_fewest(spare, frame, stats_.fewest_spare_polls, stats_.busiest_frame);
    keep_fewest(frame_waits_[1], frame, stats_.fewest_before_copy,
                stats_.frame_of_fewest_before_copy);
    keep_fewest(frame_waits_[0], frame, stats_.fewest_before_cycling,
                stats_.frame_of_fewest_before_cycling);
  }
  frame_wait_count_ = 0;
  if (next_dump_ < dump_count_ && dump_frames_[next_dump_] == frame) {
    dump_frame(frame);
    if (++next_dump_ == dump_count_) {
      DosRegisters r;
      r.eax = 0x0500;  // store a keystroke in the keyboard buffer
      r.ecx = kSpaceKey;
      dos_int16(&r);
    }
  }
  return DosPc::key_available();
}

// The main loop runs in mode 13h, so a frame's dump is the mode-13h form.
void ProbePc::dump_frame(std::uint32_t frame) {
  std::array<std::uint8_t, 2 + kDacBytes> head;
  head[0] = current_mode();
  head[1] = display_blanked() ? 1 : 0;
  dac_read(0, 256, std::span(head).subspan(2));
  char name[13];
  frame_file_name(frame, name);
  DosFile file(name);
  file.write(head);
  file.write_linear(kFrameBufferLinear, kPixelCount);
}

void ProbePc::on_tick(void* self) {
  ProbePc& pc = *static_cast<ProbePc*>(self);
  pc.in_handler_ = true;
  pc.show_handler_.call(pc.show_handler_.context);
  pc.in_handler_ = false;
}

void ProbePc::note(SpeakerEvent::Kind kind, std::uint16_t divisor) {
  if (record_.event_count == ProbeRecord::kMaxEvents) return;
  record_.events[record_.event_count++] = {
      read_ticks(), kind, in_handler_ ? std::uint8_t{1} : std::uint8_t{0}, divisor};
}

// The show installs its handler once and restores the previous one, none, at the end.
TickHandler ProbePc::install_tick_handler(TickHandler handler) {
  show_handler_ = handler;
  note(SpeakerEvent::handler_installed);  // first: from here on the handler may run
  return DosPc::install_tick_handler({&on_tick, this});
}

void ProbePc::restore_tick_handler(TickHandler previous) {
  DosPc::restore_tick_handler(previous);
  note(SpeakerEvent::handler_restored);
}

void ProbePc::speaker_set_divisor(std::uint16_t frequency_hz) {
  DosPc::speaker_set_divisor(frequency_hz);
  note(SpeakerEvent::set_divisor, programmed_divisor());
}

void ProbePc::speaker_on() {
  DosPc::speaker_on();
  note(SpeakerEvent::on);
}

void ProbePc::speaker_off() {
  DosPc::speaker_off();
  note(SpeakerEvent::off);
}

void ProbePc::write_files() {
  write_file("SPEAKER.LOG", bytes_of(record_.events[0], record_.event_count));
  DosFile fonts("FONTS.BIN");
  for (const std::uint8_t selector : {3, 2, 6}) fonts.write(rom_font(selector));
  write_file("STATS.BIN", bytes_of(stats_));
}

void ProbePc::exit_process(std::uint8_t code) {
  write_files();
  DosPc::exit_process(code);
}

}  // namespace mode13::dos
