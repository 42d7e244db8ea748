/*
 * Carries one run at a time: start() lends the PC to the show, next_refresh() steps it and
 * collects trace and output after each step, and end_run() takes the PC back. Whatever ends a run
 * goes through end_run(), which stops the PC only while show_ is set, so it may be called again.
 * Output held back during the run is written by finish(), not by the destructor.
 */
#include "host/session/session.hpp"

#include <cstdio>
#include <utility>

#include "show/show_entry.hpp"

namespace mode13::host {

Session::Session(SessionOptions options) : options_(std::move(options)) {
  if (options_.trace_path.empty()) return;
  trace_file_ = std::make_unique<io::OutputFile>(options_.trace_path);
  // Buffering can only be set before the stream's first use, so this precedes the TraceWriter;
  // standard output keeps its own.
  if (!trace_file_->is_standard_output())
    std::setvbuf(trace_file_->stream(), nullptr, _IOFBF, 1 << 16);
  trace_ = std::make_unique<TraceWriter>(trace_file_->stream());
  pc_.keep_trace(true);
}

Session::~Session() {
  end_run();
}

void Session::start(Show& show) {
  end_run();
  pc_.reset();
  if (options_.text_screen) pc_.set_text_screen(*options_.text_screen);
  for (pc::Nanos t : options_.key_times) pc_.schedule_key(t, pc::kSpaceKey);
  show.video = &pc_;
  show.services = &pc_;
  show_ = &show;
  pc_.start([&show] { run_show(show); });
  over_ = false;
}

std::optional<pc::Refresh> Session::next_refresh() {
  while (!over_) {
    const pc::ProgramState program = pc_.program();
    if (program == pc::ProgramState::exited) {
      const FinalScreen& final = options_.final_screen;
      const bool keyed = final.until_a_key && pc_.keystrokes_delivered() != keystrokes_at_exit_;
      // With until_frame 100, the run ends once next_frame() is 101.
      if (keyed || (!final.until_a_key && pc_.next_frame() > final.until_frame)) break;
    }
    const bool running = program == pc::ProgramState::running;
    // The time limit binds only a running show; after its exit just the final screen's options end
    // the run.
    const pc::Pause pause =
        pc_.step(running ? options_.stop_after.value_or(pc::kNever) : pc::kNever);
    take_step_outputs();
    if (pause == pc::Pause::refresh) return pc_.last_refresh();
    // Keys delivered before the exit must not dismiss the final screen, so later counts are
    // compared with this one.
    if (pause == pc::Pause::program_end) keystrokes_at_exit_ = pc_.keystrokes_delivered();
    if (pause == pc::Pause::time) break;  // the time limit
  }
  end_run();
  return std::nullopt;
}

void Session::stop() {
  end_run();
}

// The run is over: a show still running is stopped, and it lets go of the PC.
void Session::end_run() {
  if (show_) {
    pc_.stop();
    // Collects what the show left since the last step, before the PC is detached from it.
    take_step_outputs();
    show_->video = nullptr;
    show_->services = nullptr;
    show_ = nullptr;
  }
  over_ = true;
}

void Session::take_step_outputs() {
  if (trace_) {
    pc_.take_trace(events_);
    for (const pc::TraceEvent& e : events_) trace_->record(e);
  }
  const std::string out = pc_.take_output();
  if (out.empty()) return;
  switch (options_.show_output) {
    case ShowOutput::immediate:
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fflush(stdout);
      break;
    case ShowOutput::after_run:
      held_output_ += out;
      break;
    case ShowOutput::dropped:
      break;
  }
}

void Session::finish() {
  // Comes first because it can still add trace events and held output.
  end_run();
  if (trace_file_) trace_file_->commit();
  std::fwrite(held_output_.data(), 1, held_output_.size(), stdout);
  held_output_.clear();
  std::fflush(stdout);
}

int Session::status() const {
  const pc::RunOutcome outcome = pc_.outcome();
  if (outcome.end == pc::RunOutcome::End::exited) return outcome.exit_code;
  std::fprintf(stderr, "%s: the show was still running at %.3f s of show time; stopped\n",
               options_.program.c_str(),
               static_cast<double>(options_.stop_after.value_or(0)) / pc::kNanosPerSecond);
  return kStoppedStatus;
}

}  // namespace mode13::host
