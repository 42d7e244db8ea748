#include "io/atomic_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "io/whole_file.hpp"

namespace mode13::io {

namespace {

std::runtime_error file_error(const std::string& path, const char* what, int error) {
  return std::runtime_error(path + ": " + what + ": " + file_error_text(error));
}

// A hidden name in the same folder, so that the final rename never crosses file systems.
std::string temp_template(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + name + ".tmp-XXXXXX";
}

// The file that a symbolic link at `path` leads to, or `path` itself.
std::string link_target(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : path;
}

// Why writes to the file behind `fd` fail, when the stream has lost the reason: one more byte at
// its end meets the same full disk or size limit. The file is thrown away afterwards.
int write_error_of(int fd) {
  if (::lseek(fd, 0, SEEK_END) >= 0 && ::write(fd, "", 1) < 0) return errno;
  return EIO;
}

}  // namespace

std::string output_place_problem(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) return {};  // nothing there: the file is new
  struct stat st {};
  const bool is_link = S_ISLNK(link.st_mode);
  if (is_link && ::stat(path.c_str(), &st) != 0)
    return errno == ENOENT
               ? "is a symbolic link that leads to nothing"
               : "is a symbolic link that cannot be followed: " + file_error_text(errno);
  if (!is_link) st = link;
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return is_link ? "is a symbolic link to a folder" : "is a folder";
  return (is_link ? "is a symbolic link to " : "is ") + special_file_kind(st.st_mode) +
         ", not a regular file; an output never replaces one";
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  if (const std::string problem = output_place_problem(path_); !problem.empty())
    throw OutputPlaceError(path_ + ": " + problem);
  target_ = link_target(path_);
  const std::string templ = temp_template(target_);
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    const int error = errno;
    throw OutputPlaceError(path_ + ": cannot create: " + file_error_text(error));
  }
  temp_path_ = name.data();
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp_path_.c_str());
    throw file_error(path_, "cannot open", error);
  }
}

AtomicFile::~AtomicFile() {
  if (file_) {
    std::fclose(file_);
    ::unlink(temp_path_.c_str());
  }
}

void AtomicFile::commit() {
  std::FILE* f = file_;
  file_ = nullptr;
  // A write that failed on the way (a full disk, a file size limit) leaves the stream's error
  // flag and errno; so does the last flush.
  errno = 0;
  const bool written = std::fflush(f) == 0 && !std::ferror(f);
  const int write_error = written ? 0 : errno ? errno : write_error_of(::fileno(f));
  const bool closed = std::fclose(f) == 0;
  const int close_error = errno;
  if (!written || !closed) {
    ::unlink(temp_path_.c_str());
    const int error = !written ? write_error : close_error;
    throw file_error(path_, "cannot write", error ? error : EIO);
  }
  // Temporary files are created 0600; a finished output gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp_path_.c_str(), mode_ ? static_cast<mode_t>(mode_) : 0666 & ~mask);
  if (std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_path_.c_str());
    throw file_error(path_, "cannot rename into place", error);
  }
}

void write_file_atomically(const std::string& path, const void* data, std::size_t size,
                           unsigned mode) {
  AtomicFile file(path);
  file.set_mode(mode);
  if (std::fwrite(data, 1, size, file.stream()) != size) {
    const int error = errno;
    throw file_error(path, "cannot write", error ? error : EIO);
  }
  file.commit();
}

}  // namespace mode13::io
