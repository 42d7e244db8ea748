#pragma once

// Runs one of the project's programs as a child process and collects what it wrote.

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::testing {

struct ProcessResult {
  int status = -1;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
  long peak_memory_kb = 0;  // the most memory it held at once (its largest resident set)
};

// Environment changes for a child: NAME=value sets, a bare NAME removes.
using EnvChanges = std::vector<std::string>;

// Runs `program` (a path) with `args`, standard input from /dev/null.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const EnvChanges& env = {});

// A fresh empty folder under the system's temporary folder, removed with its content at the end
// of the object's life.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A program running beside the test, its output going to files; killed if still running when
// the object goes.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const EnvChanges& env = {}, const std::string& dir = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }
  bool running();
  // Waits up to `seconds` for the exit; the exit status, or -1 if it is still running or was
  // ended by a signal.
  int wait(double seconds);
  void signal(int sig);
  std::string out() const;
  std::string err() const;

 private:
  TempDir dir_;  // holds the output files
  int pid_ = -1;
  int status_ = -1;
  bool exited_ = false;
};

// Runs a shell-free command line for its output, e.g. {"xdotool", "search", "--name", "Mode13"};
// the program is looked up on PATH.
ProcessResult run_tool(const std::vector<std::string>& command, const EnvChanges& env = {});

// The pieces joined (gcc 12 misreports chains of std::string + at -O2).
std::string join(std::initializer_list<std::string_view> pieces);

std::string read_file(const std::string& path);

// Each word of `text` that follows `marker` up to `end`, as "libc.so.6" in readelf's
// "Shared library: [libc.so.6]" lines.
std::set<std::string> words_after(const std::string& text, const std::string& marker, char end);

// The shared libraries that the program or library at `path` names as needed (readelf's dynamic
// section), without the sanitizers' own runtimes that the sanitizer build adds to every one.
// Throws when readelf cannot read it.
std::set<std::string> needed_libraries(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// The names in a folder, sorted.
std::vector<std::string> list_dir(const std::string& path);

}  // namespace mode13::testing
