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

// Runs `body`; a UsageError gives status 2, any other exception status 1, each after a message
// "mode13 COMMAND: ..." on standard error.
int run_reporting_errors(const char* command, const char* usage,
                         const std::vector<std::string>& args, bool takes_output,
                         int (*body)(const CommandArgs&));

}  // namespace mode13::tools
