#pragma once

// One run of a show on the software PC, for every host: the one place that builds the PC, gives
// it the text screen and the keys of the command line, starts the show, steps it refresh by
// refresh, stops it at the time limit and, after the show's exit, goes on handing over its final
// screen (the monitor keeps it) for as long as the run's options say. It also writes the trace
// file and passes the show's standard output on. A host takes the refreshes as they come (and the
// speaker's sound up to each: the speaker's changes up to a refresh are final when it is handed
// over) and may end the run when it has had enough.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/files/trace_writer.hpp"
#include "io/output_file.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Where the show's standard output goes: to the process's at once (as on DOS, before the final
// screen), to the process's when the session finishes (a terminal host that it would disturb),
// or nowhere (a recording; a run whose trace or WAV takes standard output, the trace holding it).
enum class ShowOutput { immediate, after_run, dropped };

// How long the final screen stands after the show's exit: the run goes on up to refresh
// `until_frame` (0: it ends at the exit), or, `until_a_key`, until a keystroke reaches the
// keyboard after the exit.
struct FinalScreen {
  static constexpr std::uint64_t kEveryFrame = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t until_frame = 0;
  bool until_a_key = false;
};

struct SessionOptions {
  std::vector<pc::Nanos> key_times;     // a Space keystroke enters the buffer at each
  std::optional<pc::Nanos> stop_after;  // a show still running then is stopped: the run ends
  FinalScreen final_screen;
  std::optional<pc::TextScreen> text_screen;  // the DOS prompt of the software PC otherwise
  std::string trace_path;                     // empty: no trace; "-": standard output
  ShowOutput show_output = ShowOutput::immediate;
  std::string program = "mode13";  // starts the hosts' messages on standard error
};

// Exit status of a run stopped at its time limit.
inline constexpr int kStoppedStatus = 3;

class Session {
 public:
  explicit Session(SessionOptions options);  // opens the trace file, if any
  ~Session();                                // a show still running is stopped
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts a run of `show` (content loaded, working state fresh) from show time 0, on the PC as
  // at power-on with the options' text screen and keys. A run under way ends first.
  void start(Show& show);

  // Steps the run to its next refresh; nullopt once the run is over: the show was stopped at the
  // time limit or by stop(), or it has exited and its final screen has stood as long as the
  // options say.
  std::optional<pc::Refresh> next_refresh();

  // Ends the run now; a show still running is stopped where it waits.
  void stop();
  bool over() const { return over_; }

  // The PC of the run: its speaker for the sound, its clock, the keys a viewer presses.
  pc::SoftwarePc& pc() { return pc_; }
  const pc::SoftwarePc& pc() const { return pc_; }

  // Completes the trace file and writes the show's standard output held back till now.
  void finish();

  // The exit status of a run that ended by itself: the show's own, or kStoppedStatus (said on
  // standard error) when it was still running at the time limit.
  int status() const;

  const SessionOptions& options() const { return options_; }

 private:
  void take_step_outputs();
  void end_run();

  SessionOptions options_;
  std::unique_ptr<io::OutputFile> trace_file_;
  std::unique_ptr<TraceWriter> trace_;
  std::vector<pc::TraceEvent> events_;
  std::string held_output_;
  pc::SoftwarePc pc_;
  Show* show_ = nullptr;
  bool over_ = true;
  std::uint64_t keystrokes_at_exit_ = 0;
};

}  // namespace mode13::host
