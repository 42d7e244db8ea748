#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace mode13::io {

// An output that cannot go where it is asked (a folder in the way, a device, a folder that does
// not exist), found before anything is written; what() names the path and says why.
class OutputPlaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why `path` cannot take an output file, or "" when it can: nothing stands there yet, or a regular
// file, or a symbolic link to one. A folder, a device, a FIFO, a socket, or a link to one of them
// (or to nothing) is never replaced.
std::string output_place_problem(const std::string& path);

// An output file written under a temporary name beside its final path and renamed only when it is
// complete, so that an error never leaves a half-written file behind. When the path is a symbolic
// link to a regular file, the file it leads to is the one replaced, and the link stays.
class AtomicFile {
 public:
  // Throws OutputPlaceError naming the path when it cannot take the file (see
  // output_place_problem) or the temporary file cannot be made there.
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::FILE* stream() { return file_; }
  const std::string& path() const { return path_; }
  // Where the file is written until commit(), for a writer that opens it by name (ffmpeg).
  const std::string& temp_path() const { return temp_path_; }

  // The permissions the finished file gets instead of the usual 0666 less the umask (0755 for
  // a program).
  void set_mode(unsigned mode) { mode_ = mode; }

  // Flushes, closes and renames to the final path; throws std::runtime_error on any failure.
  void commit();

 private:
  std::string path_;
  std::string target_;  // path_, or the file its symbolic link leads to
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  unsigned mode_ = 0;  // 0: 0666 less the umask
};

// Writes `size` bytes to `path` through an AtomicFile, with the permissions `mode` (0: the usual).
void write_file_atomically(const std::string& path, const void* data, std::size_t size,
                           unsigned mode = 0);

}  // namespace mode13::io
