#pragma once

// The exit statuses of every mode13 command (kExitStatusHelp says them), and the one place that
// turns the way a command ended into its status and its message. 3 is host::kStoppedStatus,
// 128 + n host::signal_status.

#include <exception>
#include <functional>
#include <stdexcept>

namespace mode13::tools {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitCannotRun = 2;

// The rule, as `mode13 --help` ends with it.
inline constexpr const char* kExitStatusHelp = R"(Exit status of every command:
  0       done (for run: the show's own status)
  1       a show folder's files have errors (said as file:line:column), or an output failed
          while it was being written
  2       the command cannot run as given: a bad option or value, a SOURCE that cannot be read
          or is no valid show, an output place that cannot be used, a program it needs that is
          missing; found before anything runs or is written
  3       a show stopped at its time limit
  128+n   ended by signal n (Ctrl+C: 130)
)";

// A command that cannot run for want of something beside its arguments, found before anything
// runs: the player that `build` copies, say. Gives status 2.
class CannotRun : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exit status that the error `error`, ending a command, gives.
int exit_status_of(const std::exception& error);

// Runs the body of the command `command` ("run", "build", ...) and returns its status; an error
// that ends it is said on standard error in one line "mode13 COMMAND: ...", or for a show folder's
// errors one line each naming its file and place, and gives exit_status_of.
int run_command_body(const char* command, const std::function<int()>& body);

// The status of a command that ended with `status`, once what it left for standard output (help,
// the show's own output) has been written: 1, after a line that says why, when that fails (a full
// disk, a closed pipe), unless an error was already said.
int finish_standard_output(int status);

}  // namespace mode13::tools
