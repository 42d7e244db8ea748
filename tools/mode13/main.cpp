// mode13: the author's and tester's tool.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mode13/folder_commands.hpp"
#include "tools/mode13/record_command.hpp"
#include "tools/mode13/run_command.hpp"

namespace {

constexpr const char* kUsage = R"(usage: mode13 COMMAND [arguments]

Commands:
  new DIR                       write a starter show folder that plays at once
  check DIR                     list a show folder's errors and warnings
  build SOURCE -o OUT           make a show into a standalone intro (or OUT.show, an image)
  run SOURCE [options]          play a show: a show folder, a .show image, a built intro,
                                'builtin'
  record SOURCE -o OUT [opts]   record a show to .mp4, .gif, .wav or .png
  unpack SOURCE -o DIR          write a show back out as a show folder

'mode13 COMMAND --help' describes a command.
)";

}  // namespace

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write that crosses it, which the outputs report
  // and clean up after, instead of ending the process with nothing said and files left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kUsage, stderr);
    return argc < 2 ? 2 : 0;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "run") return mode13::tools::run_command(args);
  if (command == "record") return mode13::tools::record_command(args);
  if (command == "new") return mode13::tools::new_command(args);
  if (command == "check") return mode13::tools::check_command(args);
  if (command == "build") return mode13::tools::build_command(args);
  if (command == "unpack") return mode13::tools::unpack_command(args);
  std::fprintf(stderr, "mode13: unknown command '%s'\n%s", command.c_str(), kUsage);
  return 2;
}
