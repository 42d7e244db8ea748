#include "host/realtime/driver.hpp"

namespace mode13::host {

namespace {

SessionOptions for_viewer(SessionOptions options, bool keep_final_screen) {
  options.final_screen = {.until_a_key = keep_final_screen};
  return options;
}

}  // namespace

RealtimeDriver::RealtimeDriver(DriverSetup setup, const SessionOptions& options)
    : setup_(std::move(setup)),
      session_(for_viewer(options, setup_.keep_final_screen)),
      pacer_(setup_.clock) {}

void RealtimeDriver::start(Show& show) {
  show_ = &show;
  begin_run();
}

// A run starts at show time 0: the views, the sound and the pacing start afresh.
void RealtimeDriver::begin_run() {
  for (View* view : setup_.views) view->begin_run();
  synth_ = pc::SpeakerSynth{};
  pending_.reset();
  if (setup_.first_show_time_zero) {
    pacer_.start_at(*setup_.first_show_time_zero);
    setup_.first_show_time_zero.reset();
  } else {
    pacer_.start();
  }
  session_.start(*show_);
  over_ = false;
}

void RealtimeDriver::seek(pc::Nanos to) {
  if (!show_) return;
  if (!over_) {
    session_.stop();
    end_run();  // which begins the next run at once when the watch gave new content
  }
  if (over_) {
    // The same content from its start, its working state as at program start.
    const auto content = std::make_unique<ShowContent>(show_->content);
    *show_ = Show{};
    show_->content = *content;
    begin_run();
  }
  seek_to_ = to;
}

// Steps the run headless towards the seek's time for one slice of wall-clock time; true once it
// is there (or the run ended before): the refresh at or after it is stepped to and due now, and
// the sound before it has been rendered and left unheard, so that what follows is heard as it
// would have been.
bool RealtimeDriver::run_seek() {
  const pc::Nanos slice_end = setup_.clock.now() + kSeekSlice;
  std::vector<std::int16_t> unheard;
  while (true) {
    if (!pending_) pending_ = session_.next_refresh();
    // The speaker keeps only its latest changes: they are rendered at every refresh.
    unheard.clear();
    synth_.render_to(session_.pc().speaker(), session_.pc().now(), unheard);
    if (!pending_ || pending_->time >= *seek_to_) break;
    pending_.reset();
    if (setup_.clock.now() >= slice_end) return false;
  }
  seek_to_.reset();
  if (pending_) pacer_.start_at(setup_.clock.now() - pending_->time);
  return true;
}

bool RealtimeDriver::advance() {
  while (!over_) {
    if (stop_status_ || restart_pending_) {
      session_.stop();
      end_run();
      continue;
    }
    if (seek_to_ && !run_seek()) return true;
    if (!pending_) {
      pending_ = session_.next_refresh();
      if (!pending_) {
        end_run();
        continue;
      }
      // The speaker's changes up to the refresh are final: its samples go to the sink before
      // the wait, so that a sink keeping a short lead never runs dry.
      queue_sound(pending_->time);
    }
    if (!pacer_.due(pending_->time)) return true;
    const pc::Refresh refresh = *pending_;
    pending_.reset();
    for (Input* input : setup_.inputs) input->poll(*this);
    poll_watch();
    if (stop_status_ || restart_pending_) continue;  // the refresh is not shown
    for (View* view : setup_.views)
      if (!view->refresh(refresh.frame, *refresh.screen)) stop(kViewLostStatus);
  }
  return false;
}

pc::Nanos RealtimeDriver::next_due() const {
  return pending_ ? pacer_.wall_time(pending_->time) : setup_.clock.now();
}

void RealtimeDriver::queue_sound(pc::Nanos t) {
  if (!setup_.audio) return;
  samples_.clear();
  synth_.render_to(session_.pc().speaker(), t, samples_);
  setup_.audio->queue(samples_);
}

void RealtimeDriver::poll_watch() {
  if (!setup_.watch || restart_pending_) return;
  if (!next_) next_ = std::make_unique<ShowContent>();
  if (setup_.watch->poll(*next_)) restart_pending_ = true;
}

// The run is over; with new content from the watch the show starts again from the new content,
// its working state as at program start.
void RealtimeDriver::end_run() {
  const pc::SoftwarePc& pc = session_.pc();
  const bool exited = pc.outcome().end == pc::RunOutcome::End::exited;
  for (View* view : setup_.views) view->end_run({pc.now(), pc.vga(), exited});
  if (restart_pending_ && !stop_status_) {
    restart_pending_ = false;
    *show_ = Show{};
    show_->content = *next_;
    begin_run();
    return;
  }
  over_ = true;
}

int RealtimeDriver::finish() {
  session_.finish();
  return stop_status_ ? *stop_status_ : session_.status();
}

void RealtimeDriver::press_key(Keystroke key) {
  session_.pc().press_key(key);
}

void RealtimeDriver::stop(int status) {
  if (!stop_status_) stop_status_ = status;
}

pc::Nanos RealtimeDriver::now() const {
  return session_.pc().now();
}

}  // namespace mode13::host
