#pragma once

#include <cstdio>
#include <string>

namespace mode13::io {

// An output file written under a temporary name beside its final path and renamed only when it is
// complete, so that an error never leaves a half-written file behind.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);  // throws std::runtime_error naming the path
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
  std::string temp_path_;
  std::FILE* file_ = nullptr;
  unsigned mode_ = 0;  // 0: 0666 less the umask
};

// Writes `size` bytes to `path` through an AtomicFile.
void write_file_atomically(const std::string& path, const void* data, std::size_t size);

}  // namespace mode13::io
