#pragma once

// Debian's DOSBox, headless, as the tests run DOS programs in it: SDL's dummy video and audio
// drivers, a dosbox.conf of its own in a temporary folder that is also its HOME (so no user's
// configuration is read), a folder mounted as C:, a batch file RUN.BAT that the autoexec calls,
// and `exit` after it.
//
// The emulated PC runs at a fixed count of cycles per emulated millisecond: by default 60000, at
// which the shows hold one frame per refresh in DOSBox (bench/dos_pace.cpp). DOSBox paces emulated
// time by the wall clock through SDL_GetTicks; the tests load a small library into it (LD_PRELOAD,
// tests/machine/dos/dosbox_clock.cpp) whose SDL_GetTicks runs several times faster, so the emulated
// PC runs that much faster than real time while everything inside it (timer, retrace, CPU) keeps
// its own emulated time, and a long show takes seconds.

#include <functional>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace mode13::testing {

struct DosBoxResult {
  bool finished = false;  // DOSBox exited before the time limit
  std::string log;        // what DOSBox wrote to its standard output and error
};

// The emulated PC.
struct DosBoxMachine {
  int cycles = 60000;               // the CPU's fixed cycles per millisecond
  std::string core = "dynamic";     // "dynamic" (recompiling, fast) or "normal" (interpreting,
                                    // slower, its cycles closest to instructions)
  std::string adapter = "vgaonly";  // DOSBox's machine: "vgaonly", "ega", "cga", ...
};

class DosBox {
 public:
  explicit DosBox(DosBoxMachine machine = {});

  // Where a file of C: lies on the host: c("TOUR.EXE").
  std::string c(const std::string& name) const { return dir_ / ("c/" + name); }

  // Runs `batch`, the lines of RUN.BAT, and waits for DOSBox to exit, at most `limit_seconds` of
  // wall time.
  DosBoxResult run(const std::vector<std::string>& batch, double limit_seconds);

  // The same in a window on the X server that `display` names (support/xvfb.hpp), with
  // `meanwhile` called once DOSBox has started, to type into its window as a user does.
  DosBoxResult run_in_window(const std::vector<std::string>& batch, double limit_seconds,
                             const EnvChanges& display,
                             const std::function<void(ChildProcess& dosbox)>& meanwhile);

 private:
  TempDir dir_;
  DosBoxMachine machine_;
};

// Lines of RUN.BAT that run `command` and then write its exit status (0, or 1 for any other) to
// `status_file`, so that a test can read it once DOSBox has ended; any number of times in one
// batch.
std::vector<std::string> run_noting_status(const std::string& command,
                                           const std::string& status_file);

}  // namespace mode13::testing
