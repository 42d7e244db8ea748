/*
 * Parses the small command line that the folder commands share and runs a command's body under one
 * set of exception handlers. A body therefore only throws, and the type of the exception decides
 * the message and the exit status.
 */
#include "tools/mode13/command_args.hpp"

#include <cstdio>

#include "io/atomic_file.hpp"
#include "tools/common/show_source.hpp"

namespace mode13::tools {

CommandArgs parse_command_args(const std::vector<std::string>& args, bool takes_output) {
  CommandArgs out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Only noted here, so a bad argument after --help still throws.
      out.help = true;
    } else if (takes_output && (arg == "-o" || arg == "--output")) {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      // The next argument is taken whatever it looks like: "-o --help" names an output "--help".
      out.output = args[++i];
    } else if (takes_output && arg.rfind("--output=", 0) == 0) {
      // Skips the nine characters of "--output="; an empty rest is caught by the check after the
      // loop.
      out.output = arg.substr(9);
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else if (out.input.empty()) {
      out.input = arg;
    } else {
      throw UsageError("one argument too many: " + arg);
    }
  }
  // Help needs neither input nor output, so this must come before the checks for them.
  if (out.help) return out;
  if (out.input.empty()) throw UsageError("nothing given to work on");
  if (takes_output && out.output.empty()) throw UsageError("no output given (-o OUT)");
  return out;
}

int run_reporting_errors(const char* command, const char* usage,
                         const std::vector<std::string>& args, bool takes_output,
                         int (*body)(const CommandArgs&)) {
  // The specific types must be caught before std::exception, which would otherwise take them and
  // lose their own status. Only a UsageError repeats the usage text.
  try {
    const CommandArgs parsed = parse_command_args(args, takes_output);
    if (parsed.help) {
      std::fputs(usage, stderr);
      return 0;
    }
    return body(parsed);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "mode13 %s: %s\n%s", command, e.what(), usage);
    return 2;
  } catch (const ShowFolderError& e) {
    // Each line names its own file and place.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const SourceError& e) {
    std::fprintf(stderr, "mode13 %s: %s\n", command, e.what());
    return 2;
  } catch (const io::OutputPlaceError& e) {
    std::fprintf(stderr, "mode13 %s: %s\n", command, e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mode13 %s: %s\n", command, e.what());
    return 1;
  }
}

}  // namespace mode13::tools
