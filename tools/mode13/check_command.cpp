/*
 * Loads a show folder just to collect what is wrong with it, prints the collected diagnostics as a
 * report on stderr and turns them into the exit status. A DIR that cannot be looked into is thrown
 * as a SourceError before the load, so it does not appear in the report.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "authoring/diagnostics/check_report.hpp"
#include "authoring/folder/show_folder.hpp"
#include "io/file_errors.hpp"
#include "tools/common/show_source.hpp"
#include "tools/mode13/command_args.hpp"
#include "tools/mode13/commands.hpp"

namespace mode13::tools {

const char* const kCheckUsage = R"(usage: mode13 check DIR

Reads the show folder DIR as 'mode13 build' would and lists every error and warning with its
file, line and column, and the line with a caret under the place. The script's commands are read
exactly as the show reads them, and each pitfall is said in the show's terms: what it does with a
command given too few or too many parameters, a value outside its range, an end marker that a
malformed command swallows. For a MIDI tune it tells which track, channels and voice became
the tune and how many notes were left aside, moved by octaves or left out.

Exit status 0 when there is no error (warnings allowed), 1 when there is one, 2 when DIR is no
folder.
)";

namespace {

int check(const CommandArgs& args) {
  // DIR must be a folder to look into at all; what a folder holds is the report's.
  struct stat st {};
  // stat follows symbolic links, so a link to a folder passes as a folder, and a link whose target
  // is gone fails with ENOENT and reads "no such folder".
  if (::stat(args.input.c_str(), &st) != 0)
    throw SourceError(args.input + ": " +
                      (errno == ENOENT ? "no such folder" : io::file_error_text(errno)));
  if (!S_ISDIR(st.st_mode))
    throw SourceError(args.input + ": is " +
                      (S_ISREG(st.st_mode) ? "a file" : io::special_file_kind(st.st_mode)) +
                      ", not a show folder");
  // The loader needs somewhere to put the show; the content is dropped on return, and the
  // diagnostics alone decide the result.
  auto content = std::make_unique<ShowContent>();
  authoring::Diagnostics diagnostics;
  authoring::load_show_folder(args.input, *content, diagnostics);
  std::fputs(authoring::check_report(diagnostics, args.input).c_str(), stderr);
  return diagnostics.has_errors() ? 1 : 0;
}

}  // namespace

int check_command(const std::vector<std::string>& args) {
  return run_folder_command("check", args, false, check);
}

}  // namespace mode13::tools
