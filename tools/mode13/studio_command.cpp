/*
 * Copies the prebuilt studio page to a file the user names. The arguments are reduced to one
 * output path, that path is tested before the page is looked for, and the page is read whole into
 * memory before anything is written to the path. Problems leave the body as exceptions of
 * different types: UsageError for the arguments, OutputPlaceError for the output's place,
 * CannotRun for a page that cannot be read.
 */
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "io/atomic_file.hpp"
#include "io/whole_file.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/mode13/commands.hpp"
#include "tools/mode13/exit_status.hpp"
#include "tools/mode13/player_path.hpp"

namespace mode13::tools {

const char* const kStudioUsage = R"(usage: mode13 studio [-o FILE]

Writes the studio, one web page that makes intros: the show's script, settings, tune, picture
and fonts edited beside the show playing, check's errors under their lines as you type, and
every output of 'mode13 build' to download, byte for byte the same. It needs nothing else,
opens from the disk as well, and keeps the shows in the browser. FILE is studio.html in the
current folder unless given. The page is 'studio.html', beside mode13 or in ../share/mode13
from it.

  -o, --output FILE   the file to write (also --output=FILE)
  --help              this text
)";

namespace {

namespace fs = std::filesystem;

// The most of the page that is read: the build keeps it under 4 MB (the players inside it
// compressed); twice that leaves room and still refuses a file that is not the page.
constexpr std::size_t kMostPageBytes = 8u << 20;

constexpr const char* kPageHint =
    "; the studio's page is built where emscripten, Node.js and npm are installed "
    "(scripts/install-deps, then make)";

// Walks the arguments once and allows one output file in any of its three spellings; `arg` refers
// to the option itself, so messages still name it after `++i` has moved on to its value.
std::string output_of(const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == "-o" || arg == "--output") {
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      value = args[++i];
    } else if (arg.rfind("--output=", 0) == 0) {
      // 9 is the length of "--output=": "--output=a.html" gives "a.html", and a bare "--output="
      // gives an empty value, refused below.
      value = arg.substr(9);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The length test lets a lone "-" through to the next branch, where it counts as a surplus
      // argument.
      throw UsageError("unknown option " + arg);
    } else {
      throw UsageError("one argument too many: " + arg + " (the page's file is given with -o)");
    }
    // Empty values are refused one line further on, so a non-empty `out` means an earlier option
    // has set it.
    if (!out.empty()) throw UsageError(arg + " is given twice");
    if (value.empty()) throw UsageError(arg + " needs a value");
    out = value;
  }
  return out.empty() ? "studio.html" : out;
}

}  // namespace

int studio_command(const std::vector<std::string>& args) {
  return run_command_body("studio", [&] {
    const std::string out = output_of(args);
    std::error_code ec;
    // is_directory follows links, so the second test leaves a link to a folder to
    // output_place_problem. With `ec` a path that does not exist yet gives false instead of
    // throwing.
    if (fs::is_directory(out, ec) && !fs::is_symlink(out, ec))
      throw io::OutputPlaceError(out + ": is a folder; give the name of the file to write");
    if (const std::string problem = io::output_place_problem(out); !problem.empty())
      throw io::OutputPlaceError(out + ": " + problem);
    const fs::path page = player_path("studio.html", kPageHint, "the studio's page");
    std::string why;
    const auto bytes = io::read_whole_file(page.string(), kMostPageBytes, why);
    if (!bytes) throw CannotRun(page.string() + ": " + why);
    // Reached only with the whole page in memory, so a missing or oversized page never replaces an
    // earlier output file.
    io::write_file_atomically(out, bytes->data(), bytes->size());
    std::fprintf(stderr,
                 "mode13 studio: wrote %s (the studio: open it in a browser, from the disk too)\n",
                 out.c_str());
    return 0;
  });
}

}  // namespace mode13::tools
