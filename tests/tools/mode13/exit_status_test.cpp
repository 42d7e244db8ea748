// The exit status of every mode13 command for each way it can end, with its one-line message:
// 2 for a command that cannot run as given (found before anything runs or is written), 1 for a
// show folder's errors and for an output that fails while it is written, 3 for a show stopped at
// its limit, the show's own status otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempDir;

// How a row's command is started: plainly, with a file size limit that fails any output (as a
// full disk does), with standard output on a full disk (/dev/full), or in a session of its own
// with no terminal, or with no display named.
enum class Start { plain, small_files, full_output, no_terminal, no_display };

struct Row {
  std::vector<std::string> args;  // "@" starts a name in the fixture folder
  int status;
  std::string message;  // a piece of the one line on standard error; "" for none
  Start start = Start::plain;
};

// The fixture: a damaged (truncated) image, a file of no show, a show folder with an error, a
// plain file where folders are asked for, the starter show.
void make_fixture(const TempDir& dir) {
  ASSERT_EQ(testing::mode13({"build", "builtin", "-o", dir / "good.show"}).status, 0);
  testing::write_file(dir / "truncated.show",
                      testing::read_file(dir / "good.show").substr(0, 3000));
  fs::remove(dir / "good.show");
  testing::write_file(dir / "junk", "no show in here\n");
  fs::create_directory(dir / "errors");
  testing::write_file(dir / "errors/show.toml", "[scroller]\nspeed_typo = 1\n");
  ASSERT_EQ(testing::mode13({"new", dir / "starter"}).status, 0);
}

std::vector<std::string> command_of(const Row& row, const TempDir& dir) {
  std::vector<std::string> command;
  if (row.start == Start::small_files) command = {"prlimit", "--fsize=1000"};
  if (row.start == Start::no_terminal) command = {"setsid", "-w"};
  if (row.start == Start::no_display) command = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
  if (row.start == Start::full_output) command = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  command.push_back(testing::kMode13Program);
  for (const std::string& a : row.args) command.push_back(a[0] == '@' ? dir / a.substr(1) : a);
  return command;
}

std::string line_of(const std::vector<std::string>& args) {
  std::string line = "mode13";
  for (const std::string& a : args) line += " " + a;
  return line;
}

TEST(ExitStatus, EveryCommandFollowsTheOneRule) {
  TempDir dir;
  make_fixture(dir);
  // /proc takes no new files or folders, whatever the access rights say.
  const Row rows[] = {
      // Bad options and values, missing arguments: 2.
      {{"frob"}, 2, "unknown command 'frob'"},
      {{"help", "frob"}, 2, "mode13 help: unknown command 'frob'"},
      {{"help", "run", "build"}, 2, "one COMMAND at most"},
      {{"run", "builtin", "--bogus"}, 2, "mode13 run: unknown option --bogus"},
      {{"run"}, 2, "mode13 run: no SOURCE given"},
      {{"run", "builtin", "--headless", "--stop-after-seconds", "soon"},
       2,
       "not a number of seconds"},
      {{"run", "builtin", "--headless", "--text-screen", "@nothing"}, 2, "nothing: no such file"},
      {{"run", "builtin", "--watch"}, 2, "--watch needs a show folder"},
      {{"record", "builtin", "--bogus", "-o", "@x.gif"}, 2, "mode13 record: unknown option"},
      {{"record", "builtin"}, 2, "no output given (-o OUT)"},
      {{"record", "builtin", "-o", "@x.avi"}, 2, "the name must end in .mp4, .gif, .wav or .png"},
      {{"record", "builtin", "-o", "@x.gif", "--scale", "0"}, 2, "not a scale from 1 to 16"},
      {{"record", "builtin", "-o", "@x.gif", "--text-screen", "@nothing"},
       2,
       "nothing: no such file"},
      {{"new", "--bogus"}, 2, "mode13 new: unknown option --bogus"},
      {{"new"}, 2, "mode13 new: nothing given to work on"},
      {{"check", "@errors", "@junk"}, 2, "mode13 check: one argument too many"},
      {{"build", "builtin"}, 2, "mode13 build: no output given (-o OUT)"},
      {{"build", "builtin", "-o", "@toolongname.exe"}, 2, "not a name DOS can open"},
      {{"unpack", "builtin", "-o"}, 2, "mode13 unpack: -o needs a value"},
      {{"studio", "--bogus"}, 2, "mode13 studio: unknown option --bogus"},
      {{"studio", "@x.html"}, 2, "mode13 studio: one argument too many"},
      {{"studio", "-o", "@a.html", "-o", "@b.html"}, 2, "mode13 studio: -o is given twice"},
      // A SOURCE that cannot be read: 2.
      {{"run", "@nothing", "--headless"}, 2, "mode13 run: " + std::string("@nothing")},
      {{"record", "@nothing", "-o", "@x.gif"}, 2, "nothing: no such file"},
      {{"build", "@nothing", "-o", "@x.show"}, 2, "nothing: no such file"},
      {{"unpack", "@nothing", "-o", "@x"}, 2, "nothing: no such file"},
      {{"check", "@nothing"}, 2, "mode13 check: "},
      {{"check", "@junk"}, 2, "junk: is a file, not a show folder"},
      // A SOURCE that is no valid show, such as a damaged image: 2.
      {{"run", "@truncated.show", "--headless"}, 2, "truncated.show: image is 3000 bytes long"},
      {{"record", "@truncated.show", "-o", "@x.gif"}, 2, "truncated.show: image is 3000 bytes"},
      {{"build", "@truncated.show", "-o", "@x.show"}, 2, "truncated.show: image is 3000 bytes"},
      {{"unpack", "@truncated.show", "-o", "@x"}, 2, "truncated.show: image is 3000 bytes"},
      {{"run", "@junk", "--headless"}, 2, "junk: neither a content image nor a built intro"},
      // An output place that cannot be used: 2.
      {{"record", "builtin", "-o", "/proc/x.gif", "--seconds", "1"},
       2,
       "-o /proc/x.gif: cannot create"},
      {{"record", "builtin", "-o", "/proc/nope/x.mp4", "--seconds", "1"}, 2, "/proc/nope/x.mp4"},
      {{"record", "builtin", "-o", "/proc/x.png", "--seconds", "1"}, 2, "-o /proc/x.png"},
      {{"record", "builtin", "-o", "@errors/show.toml/x.wav"}, 2, "does not exist"},
      {{"run", "builtin", "--headless", "--dump-frames", "1", "--png-dir", "/proc/nope"},
       2,
       "cannot create folder /proc/nope: No such file or directory"},
      {{"run", "builtin", "--headless", "--dump-frames", "1", "--dump-dir", "@dumps/made",
        "--png-dir", "/proc/nope"},
       2,
       "cannot create folder /proc/nope"},
      {{"run", "builtin", "--headless", "--dump-frames", "1", "--png-dir", "@junk"},
       2,
       "--png-dir " + std::string("@junk") + ": not a folder"},
      {{"run", "builtin", "--headless", "--trace", "/proc/x.jsonl"}, 2, "--trace /proc/x.jsonl"},
      {{"run", "builtin", "--headless", "--wav", "/proc/nope/x.wav"}, 2, "--wav /proc/nope/x"},
      {{"build", "builtin", "-o", "/proc/x.show"}, 2, "/proc/x.show: cannot create"},
      {{"build", "builtin", "-o", "/dev/null"}, 2, "/dev/null: is a device"},
      {{"studio", "-o", "/dev/null"}, 2, "/dev/null: is a device"},
      {{"studio", "-o", "@errors"}, 2, "errors: is a folder"},
      {{"unpack", "builtin", "-o", "/proc/nope"}, 2, "/proc/nope: cannot create a folder"},
      {{"unpack", "builtin", "-o", "@junk"}, 2, "exists and is not a folder"},
      {{"new", "/proc/nope/x"}, 2, "/proc/nope/x: the folder /proc/nope does not exist"},
      {{"new", "@junk"}, 2, "exists and is not a folder"},
      // Nothing to play on (no display, no terminal): 2.
      {{"run", "builtin", "--terminal"},
       2,
       "mode13 run: no terminal to play in",
       Start::no_terminal},
      {{"run", "@starter", "--watch"},
       2,
       "mode13 run: --watch plays in a window, and there is none",
       Start::no_display},
      // A show folder's files with errors: 1, each line naming its file and place.
      {{"run", "@errors", "--headless"}, 1, "errors/show.toml:2:1: error: "},
      {{"record", "@errors", "-o", "@x.gif"}, 1, "errors/show.toml:2:1: error: "},
      {{"build", "@errors", "-o", "@x.show"}, 1, "errors/show.toml:2:1: error: "},
      {{"unpack", "@errors", "-o", "@x"}, 1, "errors/show.toml:2:1: error: "},
      // An output that fails while it is written: 1.
      {{"run", "builtin", "--headless", "--stop-after-seconds", "2", "--trace", "@t.jsonl"},
       1,
       "t.jsonl: cannot write: the file would be larger",
       Start::small_files},
      {{"record", "builtin", "-o", "@x.gif", "--seconds", "1"},
       1,
       "x.gif: cannot write",
       Start::small_files},
      {{"build", "builtin", "-o", "@x.show"}, 1, "x.show: cannot write", Start::small_files},
      {{"unpack", "builtin", "-o", "@x"}, 1, "cannot write", Start::small_files},
      {{"new", "@x"}, 1, "cannot write", Start::small_files},
      {{"run", "builtin", "--headless", "--key-at-second", "1"},
       1,
       "mode13: standard output: cannot write",
       Start::full_output},
      {{"--help"},
       1,
       "mode13: standard output: cannot write: no space left on the device",
       Start::full_output},
      {{"--version"}, 1, "mode13: standard output: cannot write", Start::full_output},
      {{"--licences"}, 1, "mode13: standard output: cannot write", Start::full_output},
      // A show stopped at its limit: 3; its own end: its own status.
      {{"run", "builtin", "--headless", "--stop-after-seconds", "1"},
       3,
       "the show was still running at 1.000 s of show time; stopped"},
      {{"run", "builtin", "--headless", "--key-at-second", "1"}, 0, ""},
  };
  const std::vector<std::string> fixture = testing::list_dir(dir.path());
  for (const Row& row : rows) {
    const std::string line = line_of(row.args);
    const ProcessResult r = testing::run_tool(command_of(row, dir));
    EXPECT_EQ(r.status, row.status) << line << "\n" << r.err;
    std::string message = row.message;
    for (std::size_t at; (at = message.find('@')) != std::string::npos;)
      message.replace(at, 1, dir.path() + "/");
    EXPECT_NE(r.err.find(message), std::string::npos) << line << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), row.message.empty() ? 0 : 1)
        << line << "\n"
        << r.err;
    // Whatever ends a command before its end leaves nothing behind.
    EXPECT_EQ(testing::list_dir(dir.path()), fixture) << line;
  }
}

// check reports a folder's errors with status 1 and only warnings with 0, however many lines the
// report has.
TEST(ExitStatus, CheckGivesOneForErrorsAndZeroForWarnings) {
  TempDir dir;
  fs::create_directory(dir / "f");
  testing::write_file(dir / "f/show.toml", "[scroller]\nspeed_typo = 1\n");
  ProcessResult r = testing::mode13({"check", dir / "f"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(dir / "f/show.toml:2:1: error: "), std::string::npos) << r.err;
  testing::write_file(dir / "f/show.toml", "[scroller]\nglyph_top = 2\n");
  r = testing::mode13({"check", dir / "f"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(": warning: "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace mode13
