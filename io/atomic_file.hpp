#pragma once

#include <cstdio>
#include <string>

#include "io/temporary_file.hpp"

namespace mode13::io {

// Why `path` cannot take an output file, or "" when it can: nothing stands there yet, or a regular
// file. A folder, a device, a FIFO, a socket or a symbolic link is never replaced: an output is
// never written through a link either, since a link planted in a shared folder would lead it onto
// any file its user owns.
std::string output_place_problem(const std::string& path);

// An output file written as a TemporaryFile beside its final path and put there only when it is
// complete, so that an error never leaves a half-written file behind, nor a kill anything at all
// (where the file system has unnamed files).
class AtomicFile {
 public:
  // Throws OutputPlaceError naming the path when it cannot take the file (see
  // output_place_problem) or the temporary file cannot be made there.
  explicit AtomicFile(std::string path);

  std::FILE* stream() { return file_.stream(); }
  const std::string& path() const { return file_.path(); }
  // The file's descriptor, for a program that writes it (descriptor_path).
  int descriptor() const { return file_.descriptor(); }

  // The permissions the finished file gets instead of the usual 0666 less the umask (0755 for
  // a program).
  void set_mode(unsigned mode) { mode_ = mode; }

  // Flushes, closes and puts the file at its path; throws std::runtime_error on any failure.
  void commit();

 private:
  TemporaryFile file_;
  unsigned mode_ = 0;  // 0: 0666 less the umask
};

// Writes `size` bytes to `path` through an AtomicFile, with the permissions `mode` (0: the usual).
void write_file_atomically(const std::string& path, const void* data, std::size_t size,
                           unsigned mode = 0);

}  // namespace mode13::io
