#include "io/atomic_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

#include "io/file_errors.hpp"

namespace mode13::io {

namespace {

// `path`, once it is known to take an output file.
std::string checked(std::string path) {
  if (const std::string problem = output_place_problem(path); !problem.empty())
    throw OutputPlaceError(path + ": " + problem);
  return path;
}

}  // namespace

std::string output_place_problem(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};  // nothing there: the file is new
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode))
    return "is a symbolic link; an output is never written through one nor put in its place";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  return "is " + special_file_kind(st.st_mode) +
         ", not a regular file; an output never replaces one";
}

AtomicFile::AtomicFile(std::string path) : file_(checked(std::move(path))) {}

void AtomicFile::commit() {
  // Temporary files are created 0600; a finished output gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  file_.put_in_place(mode_ ? mode_ : 0666 & ~mask);
}

void write_file_atomically(const std::string& path, const void* data, std::size_t size,
                           unsigned mode) {
  AtomicFile file(path);
  file.set_mode(mode);
  if (std::fwrite(data, 1, size, file.stream()) != size) {
    const int error = errno;
    throw std::runtime_error(path + ": cannot write: " + file_error_text(error ? error : EIO));
  }
  file.commit();
}

}  // namespace mode13::io
