#pragma once

// The commands of mode13: each one's name, its line in the overview, its full description (what
// `mode13 help COMMAND` and `mode13 COMMAND --help` print) and its body, which returns the exit
// status (tools/mode13/exit_status.hpp).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::tools {

struct Command {
  const char* name;
  const char* synopsis;  // "build SOURCE -o OUT"
  const char* summary;   // what it does, in a few words
  std::string (*usage)();
  int (*run)(const std::vector<std::string>& args);
};

// Every command, in the order the overview lists them.
std::span<const Command> commands();

// The command named `name`, or nullptr.
const Command* find_command(std::string_view name);

// The bodies and descriptions, one file each.
int new_command(const std::vector<std::string>& args);
int check_command(const std::vector<std::string>& args);
int build_command(const std::vector<std::string>& args);
int run_command(const std::vector<std::string>& args);
int record_command(const std::vector<std::string>& args);
int unpack_command(const std::vector<std::string>& args);
int studio_command(const std::vector<std::string>& args);
extern const char* const kNewUsage;
extern const char* const kCheckUsage;
extern const char* const kBuildUsage;
extern const char* const kRunUsage;
std::string record_usage();  // its formats from their table (host/headless/recording_formats.hpp)
extern const char* const kUnpackUsage;
extern const char* const kStudioUsage;

}  // namespace mode13::tools
