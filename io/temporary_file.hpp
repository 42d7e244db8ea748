#pragma once

// A file that exists only while it is written: unnamed where the file system allows it
// (O_TMPFILE), so that nothing at all is left when the process ends in any way, killed included;
// elsewhere under a hidden name of its own beside its final place (".NAME.tmp-XXXXXX", which no
// other file has), removed when the object goes. Either way it is in the folder of the path it
// stands for, so that putting it in place never crosses file systems.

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

class TemporaryFile {
 public:
  // A new empty file for `path`, which names it in messages; throws OutputPlaceError
  // "PATH: cannot create: why" when the folder takes no new file.
  explicit TemporaryFile(std::string path);
  // The same, always under a hidden name: what a file system without unnamed files gets.
  struct Hidden {};
  TemporaryFile(std::string path, Hidden);
  ~TemporaryFile();  // closes it; a hidden name goes with it
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  std::FILE* stream() { return file_; }
  const std::string& path() const { return path_; }
  // Its descriptor, for a program that is handed the file (see descriptor_path).
  int descriptor() const { return ::fileno(file_); }
  // The hidden name it has, or "" while it has none.
  const std::string& hidden_name() const { return hidden_; }

  // Writes out what the stream holds; throws std::runtime_error "PATH: cannot write: why" when a
  // write failed on the way (a full disk, a file size limit) or fails now.
  void flush();

  // Flushes and closes the file, gives it the permissions `mode` and puts it at the path, in place
  // of whatever stands there: the path as given, as rename does, so that a symbolic link there is
  // replaced and never followed. Throws std::runtime_error naming the path.
  void put_in_place(unsigned mode);

 private:
  void create_hidden();

  std::string path_;
  std::string hidden_;
  std::FILE* file_ = nullptr;
};

// The name under which a program that inherits descriptor `fd` opens the file anew.
std::string descriptor_path(int fd);

}  // namespace mode13::io
