// mode13: the author's and tester's tool.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mode13/record_command.hpp"
#include "tools/mode13/run_command.hpp"

namespace {

constexpr const char* kUsage = R"(usage: mode13 COMMAND [arguments]

Commands:
  run SOURCE [options]          play a show (a .show image, a built intro, or 'builtin')
  record SOURCE -o OUT [opts]   record a show to .mp4, .gif, .wav or .png

'mode13 COMMAND --help' describes a command.
)";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, stderr);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "run") return mode13::tools::run_command(args);
  if (command == "record") return mode13::tools::record_command(args);
  std::fprintf(stderr, "mode13: unknown command '%s'\n%s", command.c_str(), kUsage);
  return 2;
}
