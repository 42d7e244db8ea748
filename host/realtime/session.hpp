#pragma once

// What every interactive run does around its host: the trace file, the keys and time limit
// given on the command line, the text screen the show finds, and the run itself.

#include <memory>

#include "content/show.hpp"
#include "host/output/atomic_file.hpp"
#include "host/output/trace_writer.hpp"
#include "host/realtime/interactive_run.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

class Session {
 public:
  explicit Session(const InteractiveOptions& options);  // opens the trace file, if any

  pc::TraceSink* trace() { return trace_.get(); }

  // Text screen, scheduled keys and time limit.
  void set_up(pc::SoftwarePc& pc) const;

  // Runs the show on `pc` to its exit or stop.
  static pc::RunOutcome play(pc::SoftwarePc& pc, Show& show);

  // Completes the trace file.
  void finish();

  // The exit status for `outcome`: the show's own, or 3 (said on standard error) when the show
  // was still running at the time limit.
  int status(const pc::RunOutcome& outcome) const;

 private:
  const InteractiveOptions& options_;
  std::unique_ptr<AtomicFile> trace_file_;
  std::unique_ptr<TraceWriter> trace_;
};

}  // namespace mode13::host
