#include <cstdio>
#include <memory>

#include "authoring/show_folder.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/folder_commands.hpp"

namespace mode13::tools {

namespace {

constexpr const char* kCheckUsage = R"(usage: mode13 check DIR

Reads the show folder DIR as 'mode13 build' would and lists every error and warning with its
file, line and column, and the line with a caret under the place. Exit status 0 when there is no
error (warnings allowed), 1 when there is one.
)";

std::string count_of(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

int check(const CommandArgs& args) {
  auto content = std::make_unique<ShowContent>();
  authoring::Diagnostics diagnostics;
  authoring::load_show_folder(args.input, *content, diagnostics);
  for (const auto& d : diagnostics.in_file_order())
    std::fputs(diagnostics.with_caret(d).c_str(), stderr);
  if (diagnostics.all().empty())
    std::fprintf(stderr, "%s: no problems found\n", args.input.c_str());
  else
    std::fprintf(stderr, "%s: %s, %s\n", args.input.c_str(),
                 count_of(diagnostics.error_count(), "error").c_str(),
                 count_of(diagnostics.warning_count(), "warning").c_str());
  return diagnostics.has_errors() ? 1 : 0;
}

}  // namespace

int check_command(const std::vector<std::string>& args) {
  return run_reporting_errors("check", kCheckUsage, args, false, check);
}

}  // namespace mode13::tools
