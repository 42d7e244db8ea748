#pragma once

// Runs one of the project's programs as a child process and collects what it wrote.

#include <string>
#include <vector>

namespace mode13::testing {

struct ProcessResult {
  int status = -1;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` (a path) with `args`, standard input from /dev/null.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args);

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

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

// The names in a folder, sorted.
std::vector<std::string> list_dir(const std::string& path);

}  // namespace mode13::testing
