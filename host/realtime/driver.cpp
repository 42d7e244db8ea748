#include "host/realtime/driver.hpp"

#include <cstdio>

namespace mode13::host {

RealtimeDriver::RealtimeDriver(DriverSetup setup)
    : setup_(std::move(setup)), pacer_(setup_.clock) {}

int RealtimeDriver::run(Show& show, const SessionOptions& options) {
  Session session(options);
  for (;;) {
    pc::SoftwarePc pc(this, session.trace());
    pc_ = &pc;
    session.set_up(pc);
    begin_run();
    const pc::RunOutcome outcome = Session::play(pc, show);
    const bool exited = outcome.end == pc::RunOutcome::End::exited;
    if (exited && setup_.keep_final_screen) hold_final_screen(pc);
    for (View* view : setup_.views) view->end_run({pc.now(), pc.vga(), exited});
    if (restart_pending_ && !stop_status_) {
      restart(show);
      continue;
    }
    pc_ = nullptr;
    session.finish();
    finish_output();
    return stop_status_ ? *stop_status_ : session.status(outcome);
  }
}

// A run starts at show time 0: the views, the sound and the pacing start afresh.
void RealtimeDriver::begin_run() {
  for (View* view : setup_.views) view->begin_run();
  synth_ = pc::SpeakerSynth{};
  next_wait_ = 0;
  if (setup_.first_show_time_zero) {
    pacer_.start_at(*setup_.first_show_time_zero);
    setup_.first_show_time_zero.reset();
  } else {
    pacer_.start();
  }
}

// The monitor keeps the final screen, as a DOS screen would, until a key, a stop or new content.
void RealtimeDriver::hold_final_screen(pc::SoftwarePc& pc) {
  const std::uint64_t keys = pc.keystrokes_delivered();
  while (!stop_status_ && !restart_pending_ && pc.keystrokes_delivered() == keys)
    pc.idle_until(pc.now() + pc::kNanosPerSecond / 100);
}

// Puts the watch's content into `show` with its working state as at program start.
void RealtimeDriver::restart(Show& show) {
  show = Show{};
  show.content = *next_;
  restart_pending_ = false;
}

void RealtimeDriver::approach(pc::Nanos t) {
  // The wall clock is waited for once a refresh, at each retrace: nothing that the events in
  // between do (timer ticks, keys) shows before the next retrace, and their sound is rendered
  // from its exact times all the same. Fewer waits wake the host less often.
  if (t < next_wait_) return;
  next_wait_ = pc::retrace_start_ns(pc::last_retrace_by(t) + 1);
  // Nothing changes the speaker between the last event and this one, so its samples up to t are
  // final before the wait.
  if (setup_.audio) {
    samples_.clear();
    synth_.render_to(pc_->speaker(), t, samples_);
    setup_.audio->queue(samples_);
  }
  pacer_.wait_until(t);
  for (Input* input : setup_.inputs) input->poll(*this);
  if (setup_.watch && !restart_pending_) {
    if (!next_) next_ = std::make_unique<ShowContent>();
    if (setup_.watch->poll(*next_)) {
      restart_pending_ = true;
      pc_->request_stop();
    }
  }
}

void RealtimeDriver::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  for (View* view : setup_.views)
    if (!view->refresh(frame, screen)) stop(kViewLostStatus);
}

void RealtimeDriver::standard_output(std::uint8_t byte) {
  if (setup_.output == StandardOutput::after_run) {
    held_output_.push_back(static_cast<char>(byte));
    return;
  }
  std::fputc(byte, stdout);
  std::fflush(stdout);
}

void RealtimeDriver::finish_output() {
  std::fwrite(held_output_.data(), 1, held_output_.size(), stdout);
  held_output_.clear();
  std::fflush(stdout);
}

void RealtimeDriver::press_key(Keystroke key) {
  pc_->press_key(key);
}

void RealtimeDriver::stop(int status) {
  if (!stop_status_) stop_status_ = status;
  pc_->request_stop();
}

pc::Nanos RealtimeDriver::now() const {
  return pc_->now();
}

}  // namespace mode13::host
