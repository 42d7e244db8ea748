#include "host/session/session.hpp"

#include <cstdio>

#include "show/show_entry.hpp"

namespace mode13::host {

Session::Session(const SessionOptions& options) : options_(options) {
  if (options.trace_path.empty()) return;
  trace_file_ = std::make_unique<io::OutputFile>(options.trace_path);
  if (!trace_file_->is_standard_output())
    std::setvbuf(trace_file_->stream(), nullptr, _IOFBF, 1 << 16);
  trace_ = std::make_unique<TraceWriter>(trace_file_->stream());
}

void Session::set_up(pc::SoftwarePc& pc) const {
  if (options_.text_screen) pc.set_text_screen(*options_.text_screen);
  for (pc::Nanos t : options_.key_times) pc.schedule_key(t, pc::kSpaceKey);
  if (options_.stop_after) pc.stop_at(*options_.stop_after);
}

pc::RunOutcome Session::play(pc::SoftwarePc& pc, Show& show) {
  show.video = &pc;
  show.services = &pc;
  const pc::RunOutcome outcome = pc.run([&show] { run_show(show); });
  show.video = nullptr;
  show.services = nullptr;
  return outcome;
}

void Session::finish() {
  if (trace_file_) trace_file_->commit();
}

int Session::status(const pc::RunOutcome& outcome) const {
  if (outcome.end == pc::RunOutcome::End::exited) return outcome.exit_code;
  std::fprintf(stderr, "%s: the show was still running at %.3f s of show time; stopped\n",
               options_.program.c_str(),
               static_cast<double>(options_.stop_after.value_or(0)) / pc::kNanosPerSecond);
  return kStoppedStatus;
}

}  // namespace mode13::host
