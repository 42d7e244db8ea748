/*
 * Runs a program on a virtual clock that moves on when an operation waits or transfers data, or
 * when the host idles it outside a run. Such operations go through advance_to(), which takes due
 * events in time order and hands each to dispatch(); there the host, the tick handler and the
 * keyboard get their turn in the middle of the program's call. Exit and stop travel as exceptions
 * to run(), so a program must let them pass.
 */
#include "machine/pc/software_pc.hpp"

#include <algorithm>
#include <limits>

#include "machine/pc/dos_screen.hpp"

namespace mode13::pc {

namespace {

// Thrown by exit_process and by a stop to unwind the program's stack back to run().
struct ProcessExit {
  std::uint8_t code;
};
struct RunStopped {};

constexpr Nanos kNever = std::numeric_limits<Nanos>::max();

}  // namespace

SoftwarePc::SoftwarePc(PcHost* host, TraceSink* trace) : host_(host), trace_(trace) {
  set_mode_3(vga_);
  set_text_screen(dos_prompt_screen());
}

void SoftwarePc::set_text_screen(const TextScreen& screen) {
  vga_.text_cells = screen.cells;
  vga_.cursor_row = std::min<std::uint8_t>(screen.cursor_row, kTextRows - 1);
  vga_.cursor_column = std::min<std::uint8_t>(screen.cursor_column, kTextColumns - 1);
}

void SoftwarePc::schedule_key(Nanos t, Keystroke key) {
  // A time already reached goes straight to the buffer; as a scheduled event it would set the
  // clock back.
  if (t <= now_) {
    press_key(key);
    return;
  }
  // The search starts at next_key_ to skip delivered keys, and upper_bound keeps equal times in
  // the order they were scheduled.
  const auto at = std::upper_bound(scheduled_keys_.begin() + static_cast<std::ptrdiff_t>(next_key_),
                                   scheduled_keys_.end(), t,
                                   [](Nanos v, const ScheduledKey& k) { return v < k.t; });
  scheduled_keys_.insert(at, {t, key});
}

void SoftwarePc::stop_at(Nanos t) {
  stop_at_ = t;
}

RunOutcome SoftwarePc::run(const std::function<void()>& program) {
  RunOutcome outcome;
  running_ = true;
  try {
    program();
  } catch (const ProcessExit& e) {
    outcome.exit_code = e.code;
  } catch (const RunStopped&) {
    outcome.end = RunOutcome::End::stopped;
  }
  // The process is gone: its tick handler can no longer be called.
  running_ = false;
  tick_handler_ = {};
  transfer_active_ = false;
  return outcome;
}

void SoftwarePc::idle_until(Nanos t) {
  if (!running_) advance_to(t);
}

Nanos SoftwarePc::next_event_time() const {
  Nanos t = std::min(next_retrace_at_, next_tick_at_);
  if (next_key_ < scheduled_keys_.size()) t = std::min(t, scheduled_keys_[next_key_].t);
  // Outside a run dispatch() would not consume the stop, and advance_to() would loop on it. A stop
  // time in the past counts as now: with now_ 500 and stop_at_ 300 the event falls at 500.
  if (running_) t = std::min(t, std::max(stop_at_, now_));
  return t;
}

void SoftwarePc::advance_to(Nanos target) {
  for (Nanos t = next_event_time(); t <= target; t = next_event_time()) dispatch(t);
  // A tick handler that itself waits can carry now_ beyond target, hence the maximum.
  now_ = std::max(now_, target);
}

void SoftwarePc::advance_one_event() {
  advance_to(next_event_time());
}

// Events that fall on the same nanosecond run in a fixed order: retrace, tick, key, stop.
void SoftwarePc::dispatch(Nanos t) {
  if (host_) host_->approach(t);
  if (stop_requested_ && running_) {
    stop_requested_ = false;
    throw RunStopped{};
  }
  now_ = t;
  if (t == next_retrace_at_) {
    // The frame must show the units whose bus time is over, so they are copied before the host
    // sees vga_.
    complete_transfer_to(t);
    if (host_) host_->refresh(next_retrace_, vga_);
    trace(TraceKind::retrace, next_retrace_);
    retrace_ends_at_ = retrace_end_ns(next_retrace_);
    ++next_retrace_;
    next_retrace_at_ = retrace_start_ns(next_retrace_);
    return;
  }
  if (t == next_tick_at_) {
    // The count wraps at kTicksPerDay, while next_tick_ keeps growing because the tick times
    // derive from it.
    tick_count_ = (tick_count_ + 1) % kTicksPerDay;
    ++next_tick_;
    next_tick_at_ = tick_ns(next_tick_);
    trace(TraceKind::tick, tick_count_);
    // The handler runs between two steps of the program: a transfer under way has already been
    // applied as far as the program is concerned, and the handler never touches the adapter.
    if (running_ && tick_handler_.call && !in_tick_handler_) {
      // A handler that waits may meet further ticks; the flag lets them count without entering it
      // again.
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
  if (running_ && t >= stop_at_) throw RunStopped{};
}

void SoftwarePc::complete_transfer_to(Nanos t) {
  if (!transfer_active_) return;
  Transfer& x = transfer_;
  // Only finished units count: with start 1000 and unit_ns 100, t = 1250 makes two due.
  const std::size_t due =
      t <= x.start
          ? 0
          : std::min<std::size_t>(x.units, static_cast<std::size_t>((t - x.start) / x.unit_ns));
  // At most two contiguous pieces: up to the ring's end, then from its start.
  while (x.done < due) {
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
  // Clears the flag also when a stop is thrown from advance_to(), after which source may no longer
  // exist.
  struct EndTransfer {
    bool& active;
    ~EndTransfer() { active = false; }
  } end{transfer_active_};
  advance_to(now_ + source.size() * unit_ns);
  // Retraces alone copy units on the way, so whatever came after the last one is still due.
  complete_transfer_to(kNever);
}

bool SoftwarePc::in_retrace() const {
  return now_ < retrace_ends_at_;
}

void SoftwarePc::trace(TraceKind kind, std::uint64_t a, std::uint64_t b) {
  if (trace_) trace_->record({now_, kind, a, b});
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

void SoftwarePc::speaker_set_divisor(std::uint16_t frequency) {
  const std::uint16_t divisor = divisor_for_frequency(frequency);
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

// Steps event by event because a key may come from the schedule or from the host's approach(), at
// a time not known beforehand.
Keystroke SoftwarePc::read_key() {
  while (!keyboard_.available()) advance_one_event();
  const Keystroke key = keyboard_.pop();
  trace(TraceKind::key_read, key.scan, key.character);
  return key;
}

void SoftwarePc::write_char(std::uint8_t c) {
  trace(TraceKind::stdout_byte, c);
  if (host_) host_->standard_output(c);
}

// The trace entry precedes the throw, as nothing after it would run.
void SoftwarePc::exit_process(std::uint8_t code) {
  trace(TraceKind::exit, code);
  throw ProcessExit{code};
}

}  // namespace mode13::pc
