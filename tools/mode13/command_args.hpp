#pragma once

// The arguments of the folder commands (new, check, build, unpack).

#include <stdexcept>
#include <string>
#include <vector>

namespace mode13::tools {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandArgs {
  std::string input;   // the one positional argument
  std::string output;  // -o OUT, --output OUT or --output=OUT
  bool help = false;
};

// One positional argument, and -o OUT when `takes_output`. Throws UsageError.
CommandArgs parse_command_args(const std::vector<std::string>& args, bool takes_output);

// Runs `body`, each error ending in a message "mode13 COMMAND: ..." on standard error: status 2
// when the command cannot run as given (a UsageError, a SOURCE that cannot be read or is no show,
// an output that cannot go where it is asked), 1 for a show folder with errors and for an output
// that fails while it is written.
int run_reporting_errors(const char* command, const char* usage,
                         const std::vector<std::string>& args, bool takes_output,
                         int (*body)(const CommandArgs&));

}  // namespace mode13::tools
