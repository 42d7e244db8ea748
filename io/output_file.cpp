/*
 * Sends an output either to an AtomicFile or to a stdio stream over descriptor 1, chosen once in
 * the constructor; file_ being empty marks the second case from then on. Callers write through
 * stream() and then call commit(), which is where buffered write failures are reported.
 */
#include "io/output_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "io/file_errors.hpp"

namespace mode13::io {

namespace {

// A stream onto descriptor 1 that notes the first failed write's error in its cookie.
::ssize_t write_standard_output(void* cookie, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ::ssize_t n = ::write(STDOUT_FILENO, bytes + done, size - done);
    // A signal that interrupts the write before any byte moved is no failure, so the same bytes
    // are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      int& first = *static_cast<int*>(cookie);
      if (!first) first = error;
      errno = error;
      // If 1000 of 4096 bytes went out before the error, 1000 is returned, and the reason survives
      // in the cookie.
      return done ? static_cast<::ssize_t>(done) : -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<::ssize_t>(size);
}

// Seeks where standard output can (a file it was sent to); a pipe says ESPIPE.
int seek_standard_output(void*, ::off64_t* position, int whence) {
  const ::off64_t at = ::lseek64(STDOUT_FILENO, *position, whence);
  if (at < 0) return -1;
  *position = at;
  return 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
  if (!names_standard_output(path)) {
    file_.emplace(path);
    return;
  }
  standard_output_error_ = std::make_unique<int>(0);
  // With no close function, fclose frees the stream but leaves descriptor 1 open.
  const cookie_io_functions_t functions{
      .read = nullptr,
      .write = write_standard_output,
      .seek = seek_standard_output,
      .close = nullptr,
  };
  standard_output_ = ::fopencookie(standard_output_error_.get(), "w", functions);
  if (!standard_output_)
    throw std::runtime_error("standard output: cannot open: not enough memory");
}

OutputFile::~OutputFile() {
  // fclose may still flush through the cookie, which lives until the members are destroyed after
  // this body.
  if (standard_output_) std::fclose(standard_output_);
}

void OutputFile::commit() {
  if (file_) {
    file_->commit();
    return;
  }
  // Cleared so that an old errno is not taken for the flush's reason.
  errno = 0;
  const bool flushed = std::fflush(standard_output_) == 0 && !std::ferror(standard_output_);
  const int first = *standard_output_error_;
  const int error = first ? first : errno ? errno : EIO;
  if (!flushed || first)
    throw std::runtime_error("standard output: cannot write: " + file_error_text(error));
}

}  // namespace mode13::io
