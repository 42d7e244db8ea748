#pragma once

// The arguments of the folder commands (new, check, build, unpack).

#include <string>
#include <vector>

#include "tools/common/arg_reader.hpp"

namespace mode13::tools {

struct CommandArgs {
  std::string input;   // the one positional argument
  std::string output;  // -o OUT, --output OUT or --output=OUT
};

// One positional argument, and -o OUT when `takes_output`. Throws UsageError.
CommandArgs parse_command_args(const std::vector<std::string>& args, bool takes_output);

// Parses `args` and runs `body` through run_command_body (tools/mode13/exit_status.hpp).
int run_folder_command(const char* command, const std::vector<std::string>& args, bool takes_output,
                       int (*body)(const CommandArgs&));

}  // namespace mode13::tools
