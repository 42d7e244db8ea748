#pragma once

// What every run of a show does around its host, headless or for a viewer: the keys and time
// limit given on the command line, the text screen the show finds, the trace file, and the run.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/output/trace_writer.hpp"
#include "io/output_file.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "show/show.hpp"

namespace mode13::host {

struct SessionOptions {
  std::vector<pc::Nanos> key_times;  // a Space keystroke enters the buffer at each
  std::optional<pc::Nanos> stop_after;
  std::optional<pc::TextScreen> text_screen;  // the DOS prompt of the software PC otherwise
  std::string trace_path;                     // empty: no trace; "-": standard output
  std::string program = "mode13";             // starts the hosts' messages on standard error
};

// Exit status of a run stopped at its time limit.
inline constexpr int kStoppedStatus = 3;

class Session {
 public:
  explicit Session(const SessionOptions& options);  // opens the trace file, if any

  pc::TraceSink* trace() { return trace_.get(); }

  // Text screen, scheduled keys and time limit.
  void set_up(pc::SoftwarePc& pc) const;

  // Runs the show on `pc` to its exit or stop.
  static pc::RunOutcome play(pc::SoftwarePc& pc, Show& show);

  // Completes the trace file.
  void finish();

  // The exit status for `outcome`: the show's own, or kStoppedStatus (said on standard error)
  // when the show was still running at the time limit.
  int status(const pc::RunOutcome& outcome) const;

 private:
  const SessionOptions& options_;
  std::unique_ptr<io::OutputFile> trace_file_;
  std::unique_ptr<TraceWriter> trace_;
};

}  // namespace mode13::host
