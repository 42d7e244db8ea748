/*
 * Turns the words after a folder command's name into one input and, where the command takes it,
 * one output, then hands them to the command's body. Parsing happens inside the function given to
 * run_command_body, so a UsageError is reported and given a status just like an error of the body.
 */
#include "tools/mode13/command_args.hpp"

#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

CommandArgs parse_command_args(const std::vector<std::string>& args, bool takes_output) {
  CommandArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (takes_output && (arg == "-o" || arg == "--output")) {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      out.output = args[++i];
    } else if (takes_output && arg.rfind("--output=", 0) == 0) {
      out.output = arg.substr(9);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has size 1, so it is not refused here and counts as a positional argument.
      throw UsageError("unknown option " + arg);
    } else if (out.input.empty()) {
      out.input = arg;
    } else {
      throw UsageError("one argument too many: " + arg);
    }
  }
  if (out.input.empty()) throw UsageError("nothing given to work on");
  if (takes_output && out.output.empty()) throw UsageError("no output given (-o OUT)");
  return out;
}

int run_folder_command(const char* command, const std::vector<std::string>& args, bool takes_output,
                       int (*body)(const CommandArgs&)) {
  return run_command_body(command, [&] { return body(parse_command_args(args, takes_output)); });
}

}  // namespace mode13::tools
