/*
 * Chooses standard output or an atomically placed file once, at construction; an empty file_ marks
 * standard output from then on.
 */
#include "io/output_file.hpp"

#include <cerrno>
#include <stdexcept>

#include "io/whole_file.hpp"

namespace mode13::io {

OutputFile::OutputFile(const std::string& path) {
  if (!names_standard_output(path)) file_.emplace(path);
}

void OutputFile::commit() {
  if (file_) {
    file_->commit();
    return;
  }
  // Cleared because ferror can report an earlier failure without setting errno; EIO then serves as
  // the cause.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw std::runtime_error("standard output: cannot write: " +
                             file_error_text(errno ? errno : EIO));
}

}  // namespace mode13::io
