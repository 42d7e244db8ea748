// The software PC's program on its own stack, and the steps that its host takes.

#include <exception>
#include <utility>

#include "machine/pc/software_pc.hpp"

namespace mode13::pc {

void SoftwarePc::start(std::function<void()> program) {
  stop();
  program_fn_ = std::move(program);
  program_ = ProgramState::running;
  exit_code_ = 0;
  fiber_.start(&SoftwarePc::program_body, this);
}

void SoftwarePc::program_body(void* pc) {
  static_cast<SoftwarePc*>(pc)->run_program();
}

// On the program's own stack. Whatever ends the program is caught here, and each handler has
// finished before the stack is left.
void SoftwarePc::run_program() {
  try {
    if (stop_requested_) throw RunStopped{};  // stopped before it began
    program_fn_();
    program_ = ProgramState::exited;
  } catch (const ProcessExit& e) {
    program_ = ProgramState::exited;
    exit_code_ = e.code;
  } catch (const RunStopped&) {
    program_ = ProgramState::stopped;
  } catch (...) {
    failure_ = std::current_exception();
    program_ = ProgramState::stopped;
  }
  stop_requested_ = false;
  program_end_ = now_;
  // The process is gone: its tick handler can no longer be called.
  tick_handler_ = {};
  transfer_active_ = false;
}

void SoftwarePc::resume_program() {
  on_program_stack_ = true;
  fiber_.resume();
  on_program_stack_ = false;
}

void SoftwarePc::stop() {
  if (program_ != ProgramState::running) return;
  stop_requested_ = true;
  resume_program();
  failure_ = nullptr;  // nothing the program throws while it unwinds concerns the host
}

RunOutcome SoftwarePc::outcome() const {
  if (program_ == ProgramState::stopped) return {RunOutcome::End::stopped, 0};
  return {RunOutcome::End::exited, exit_code_};
}

// Stepping.

Pause SoftwarePc::step(Nanos until) {
  until_ = until;
  if (program_ == ProgramState::running) {
    resume_program();
    if (fiber_.done()) pause_ = Pause::program_end;
  } else {
    // No program: the PC steps from event to event on the host's stack.
    paused_ = false;
    while (!paused_) dispatch(next_event_time());
  }
  until_ = kNever;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return pause_;
}

Refresh SoftwarePc::next_refresh() {
  while (step() != Pause::refresh) {
  }
  return last_refresh_;
}

void SoftwarePc::run_until(Nanos t) {
  while (step(t) != Pause::time) {
  }
}

RunOutcome SoftwarePc::run(std::function<void()> program, Nanos stop_at) {
  start(std::move(program));
  while (program_ == ProgramState::running)
    if (step(stop_at) == Pause::time) stop();
  return outcome();
}

// A pause on the program's stack holds the program where it is until the next step; there the
// host may have asked for a stop, and the program's wait throws.
void SoftwarePc::pause(Pause kind) {
  pause_ = kind;
  if (!on_program_stack_) {
    paused_ = true;
    return;
  }
  fiber_.suspend();
  if (stop_requested_) throw RunStopped{};
}

std::string SoftwarePc::take_output() {
  std::string taken;
  taken.swap(output_);
  return taken;
}

void SoftwarePc::take_trace(std::vector<TraceEvent>& events) {
  events.clear();
  events.swap(trace_events_);
}

}  // namespace mode13::pc
