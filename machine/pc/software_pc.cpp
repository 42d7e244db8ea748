// The software PC: power-on, keys, the clock's events, transfers, and the timer, speaker,
// keyboard and DOS services.

#include "machine/pc/software_pc.hpp"

#include <algorithm>

#include "machine/pc/dos_screen.hpp"

namespace mode13::pc {

// A virtual clock in nanoseconds drives the machine. Waiting for a tick or a key, or copying into
// a ring, goes through advance_to, which takes the nearest event and hands it to dispatch until
// the target time is reached. dispatch moves now_, updates the schedule and, for a retrace or the
// time the host asked for, pauses. The services stamp speaker changes and trace entries with now_,
// so both share one timeline with the refreshes.
SoftwarePc::SoftwarePc() {
  power_on();
}

SoftwarePc::~SoftwarePc() {
  stop();
}

// stop comes first because power_on clears the program's state.
void SoftwarePc::reset() {
  stop();
  power_on();
}

void SoftwarePc::power_on() {
  now_ = 0;
  next_retrace_ = 1;
  next_tick_ = 1;
  next_retrace_at_ = retrace_start_ns(1);
  next_tick_at_ = tick_ns(1);
  retrace_ends_at_ = retrace_end_ns(0);
  tick_count_ = 0;
  tick_handler_ = {};
  in_tick_handler_ = false;
  scheduled_keys_.clear();
  next_key_ = 0;
  keystrokes_delivered_ = 0;
  transfer_active_ = false;
  program_fn_ = nullptr;
  program_ = ProgramState::none;
  exit_code_ = 0;
  program_end_ = 0;
  failure_ = nullptr;
  stop_requested_ = false;
  until_ = kNever;
  last_refresh_ = {};
  output_.clear();
  trace_events_.clear();
  // The adapter is replaced before the mode and the text are set; in the other order the prompt
  // would be wiped.
  vga_ = VgaState{};
  set_mode_3(vga_);
  set_text_screen(dos_prompt_screen());
  speaker_ = PitSpeaker{};
  keyboard_.reset();
}

void SoftwarePc::set_text_screen(const TextScreen& screen) {
  vga_.text_cells = screen.cells;
  vga_.cursor_row = std::min<std::uint8_t>(screen.cursor_row, kTextRows - 1);
  vga_.cursor_column = std::min<std::uint8_t>(screen.cursor_column, kTextColumns - 1);
}

void SoftwarePc::schedule_key(Nanos t, Keystroke key) {
  if (t <= now_) {
    press_key(key);
    return;
  }
  // The search starts at next_key_, so delivered keys stay in front. With keys pending at 100 and
  // 200, another at 100 goes between them: equal times keep the order of scheduling.
  const auto at = std::upper_bound(scheduled_keys_.begin() + static_cast<std::ptrdiff_t>(next_key_),
                                   scheduled_keys_.end(), t,
                                   [](Nanos v, const ScheduledKey& k) { return v < k.t; });
  scheduled_keys_.insert(at, {t, key});
}

Nanos SoftwarePc::next_event_time() const {
  Nanos t = std::min(next_retrace_at_, next_tick_at_);
  if (next_key_ < scheduled_keys_.size()) t = std::min(t, scheduled_keys_[next_key_].t);
  // A host time already past counts as now_, so the clock does not run backwards.
  return std::min(t, std::max(until_, now_));
}

void SoftwarePc::advance_to(Nanos target) {
  // Each dispatch handles one event, so events at the same time take successive passes with an
  // unchanged t.
  for (Nanos t = next_event_time(); t <= target; t = next_event_time()) dispatch(t);
  now_ = std::max(now_, target);
}

void SoftwarePc::advance_one_event() {
  advance_to(next_event_time());
}

// Events that fall on the same nanosecond run in a fixed order: retrace, tick, key, the time the
// host asked for.
void SoftwarePc::dispatch(Nanos t) {
  now_ = t;
  if (t == next_retrace_at_) {
    // Bytes due by now must be in the ring before the pause shows the adapter to the host.
    complete_transfer_to(t);
    last_refresh_ = {next_retrace_, t, &vga_, program_, exit_code_};
    trace(TraceKind::retrace, next_retrace_);
    retrace_ends_at_ = retrace_end_ns(next_retrace_);
    ++next_retrace_;
    next_retrace_at_ = retrace_start_ns(next_retrace_);
    pause(Pause::refresh);
    return;
  }
  if (t == next_tick_at_) {
    tick_count_ = (tick_count_ + 1) % kTicksPerDay;
    ++next_tick_;
    // The next tick is set before the handler runs, so a handler that advances the clock does not
    // meet this tick again.
    next_tick_at_ = tick_ns(next_tick_);
    trace(TraceKind::tick, tick_count_);
    // The handler runs between two steps of the program: a transfer under way has already been
    // applied as far as the program is concerned, and the handler never touches the adapter.
    if (program_ == ProgramState::running && tick_handler_.call && !in_tick_handler_) {
      in_tick_handler_ = true;
      tick_handler_.call(tick_handler_.context);
      in_tick_handler_ = false;
    }
    return;
  }
  if (next_key_ < scheduled_keys_.size() && scheduled_keys_[next_key_].t == t) {
    press_key(scheduled_keys_[next_key_].key);
    ++next_key_;
    return;
  }
  // Cleared before the pause; otherwise next_event_time would keep returning now_ and the clock
  // would stick here.
  until_ = kNever;
  pause(Pause::time);
}

void SoftwarePc::complete_transfer_to(Nanos t) {
  if (!transfer_active_) return;
  Transfer& x = transfer_;
  // Only whole units count: with start 1000 and unit_ns 500, two bytes are due at 2250. unit_ns
  // must not be 0.
  const std::size_t due =
      t <= x.start
          ? 0
          : std::min<std::size_t>(x.units, static_cast<std::size_t>((t - x.start) / x.unit_ns));
  // At most two contiguous pieces: up to the ring's end, then from its start.
  while (x.done < due) {
    // In a ring of 8 with offset 6, five bytes go as two at 6, then three at 0.
    const std::size_t at = (x.offset + x.done) % x.ring_size;
    const std::size_t n = std::min(due - x.done, x.ring_size - at);
    std::copy_n(x.source + x.done, n, x.ring + at);
    x.done += n;
  }
}

void SoftwarePc::transfer_in(std::uint8_t* ring, std::size_t ring_size, std::size_t offset,
                             std::span<const std::uint8_t> source, Nanos unit_ns) {
  if (source.empty()) return;
  transfer_ = {ring, ring_size, offset % ring_size, source.data(), source.size(), 0, now_, unit_ns};
  transfer_active_ = true;
  // Clears the flag even when an exception leaves advance_to.
  struct EndTransfer {
    bool& active;
    ~EndTransfer() { active = false; }
  } end{transfer_active_};
  advance_to(now_ + source.size() * unit_ns);
  // Copies what came due after the last retrace, while the transfer is still active.
  complete_transfer_to(kNever);
}

bool SoftwarePc::in_retrace() const {
  return now_ < retrace_ends_at_;
}

void SoftwarePc::trace(TraceKind kind, std::uint64_t a, std::uint64_t b) {
  if (keep_trace_) trace_events_.push_back({now_, kind, a, b});
}

// Timer, speaker, keyboard, DOS.

std::uint32_t SoftwarePc::wait_tick_change(std::uint32_t seen) {
  while (tick_count_ == seen) advance_to(next_tick_at_);
  return tick_count_;
}

TickHandler SoftwarePc::install_tick_handler(TickHandler handler) {
  const TickHandler previous = tick_handler_;
  tick_handler_ = handler;
  trace(TraceKind::handler_installed);
  return previous;
}

void SoftwarePc::restore_tick_handler(TickHandler previous) {
  tick_handler_ = previous;
  trace(TraceKind::handler_restored);
}

// Takes a frequency in hertz and converts it to the channel's count.
void SoftwarePc::speaker_set_divisor(std::uint16_t frequency_hz) {
  const std::uint16_t divisor = divisor_for_frequency(frequency_hz);
  speaker_.set_divisor(now_, divisor);
  trace(TraceKind::speaker_divisor, divisor);
}

void SoftwarePc::speaker_on() {
  speaker_.set_port61(now_, speaker_.port61() | kPort61Gate | kPort61SpeakerData);
  trace(TraceKind::speaker_on);
}

void SoftwarePc::speaker_off() {
  speaker_.set_port61(
      now_, static_cast<std::uint8_t>(speaker_.port61() & ~(kPort61Gate | kPort61SpeakerData)));
  trace(TraceKind::speaker_off);
}

Keystroke SoftwarePc::read_key() {
  while (!keyboard_.available()) advance_one_event();
  // Advancing by single events leaves now_ at the key's arrival, not beyond it.
  const Keystroke key = keyboard_.pop();
  trace(TraceKind::key_read, key.scan, key.character);
  return key;
}

void SoftwarePc::write_char(std::uint8_t c) {
  trace(TraceKind::stdout_byte, c);
  output_.push_back(static_cast<char>(c));
}

// Does not return: the exception unwinds the program's calls.
void SoftwarePc::exit_process(std::uint8_t code) {
  trace(TraceKind::exit, code);
  throw ProcessExit{code};
}

}  // namespace mode13::pc
