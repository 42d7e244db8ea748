// mode13: the author's and tester's tool.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "build_version.hpp"
#include "tools/common/notices.hpp"
#include "tools/mode13/commands.hpp"
#include "tools/mode13/exit_status.hpp"

namespace {

using mode13::tools::Command;
using mode13::tools::commands;
using mode13::tools::find_command;
using mode13::tools::finish_standard_output;
using mode13::tools::kExitCannotRun;

bool asks_for_help(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

// The list of commands, and how to learn more.
void print_overview(std::FILE* to) {
  std::fputs("usage: mode13 COMMAND [arguments]\n\nCommands:\n", to);
  for (const Command& c : commands()) std::fprintf(to, "  %-24s %s\n", c.synopsis, c.summary);
  std::fputs(
      "  help [COMMAND]           describe mode13, or one command\n"
      "  --version                the version, and the commit it was built from\n"
      "  --licences               Mode13's licence, and the notices of the libraries that its\n"
      "                           programs carry\n"
      "\n'mode13 help COMMAND' or 'mode13 COMMAND --help' describes a command.\n",
      to);
}

// Everything: the overview, each command in full, and the exit statuses.
void print_help() {
  print_overview(stdout);
  for (const Command& c : commands()) std::printf("\n%s", c.usage().c_str());
  std::printf("\n%s", mode13::tools::kExitStatusHelp);
}

int help_command(const std::vector<std::string>& args) {
  if (args.empty()) {
    print_help();
    return 0;
  }
  if (args.size() > 1) {
    std::fprintf(stderr, "mode13 help: one COMMAND at most\n");
    return kExitCannotRun;
  }
  const Command* command = find_command(args[0]);
  if (!command) {
    std::fprintf(stderr, "mode13 help: unknown command '%s'\n", args[0].c_str());
    return kExitCannotRun;
  }
  std::fputs(command->usage().c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit (ulimit -f) then fails the write that crosses it, which the outputs report
  // and clean up after, instead of ending the process with nothing said and files left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // Standard input, output and error are open files (/dev/null for one that was closed), so that
  // no file the tool opens takes their numbers: a child that is handed descriptors counts on it.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  if (argc < 2) {
    print_overview(stderr);
    return kExitCannotRun;
  }
  const std::string name = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (asks_for_help(name)) return finish_standard_output(help_command({}));
  if (name == "help") return finish_standard_output(help_command(args));
  if (name == "--version" || name == "version") {
    std::printf("mode13 %s (commit %s)\n", MODE13_VERSION, MODE13_COMMIT);
    return finish_standard_output(0);
  }
  if (name == "--licences" || name == "--licenses" || name == "licences") {
    const std::string_view text = mode13::tools::notices_text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return finish_standard_output(0);
  }
  const Command* command = find_command(name);
  if (!command) {
    std::fprintf(stderr, "mode13: unknown command '%s'; 'mode13 --help' lists them\n",
                 name.c_str());
    return kExitCannotRun;
  }
  for (const std::string& arg : args)
    if (asks_for_help(arg)) {
      std::fputs(command->usage().c_str(), stdout);
      return finish_standard_output(0);
    }
  return finish_standard_output(command->run(args));
}
