#include "io/temporary_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <vector>

#include "io/file_errors.hpp"

namespace mode13::io {

namespace {

constexpr const char* kDescriptorLinks = "/proc/self/fd";

std::runtime_error file_error(const std::string& path, const char* what, int error) {
  return std::runtime_error(path + ": " + what + ": " + file_error_text(error ? error : EIO));
}

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside `path`, ending in six characters that `fill` chooses.
std::string hidden_template(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + name + ".tmp-XXXXXX";
}

// Why writes to the file behind `fd` fail, when the stream has lost the reason: one more byte at
// its end meets the same full disk or size limit. The file is thrown away afterwards.
int write_error_of(int fd) {
  if (::lseek(fd, 0, SEEK_END) >= 0 && ::write(fd, "", 1) < 0) return errno;
  return EIO;
}

// Links the unnamed file behind `fd` in at `path`: straight to it when nothing stands there, else
// to a hidden name of its own and from there over what stands at `path`.
void link_in_place(int fd, const std::string& path) {
  const std::string from = descriptor_path(fd);
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return;
  if (errno != EEXIST) throw file_error(path, "cannot put in place", errno);
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string hidden = hidden_template(path);
  for (int attempt = 0;; ++attempt) {
    for (std::size_t i = hidden.size() - 6; i < hidden.size(); ++i)
      hidden[i] = kLetters[random() % (sizeof kLetters - 1)];
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
    if (errno != EEXIST || attempt == 100) throw file_error(path, "cannot put in place", errno);
  }
  if (std::rename(hidden.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(hidden.c_str());
    throw file_error(path, "cannot put in place", error);
  }
}

}  // namespace

std::string descriptor_path(int fd) {
  return std::string(kDescriptorLinks) + "/" + std::to_string(fd);
}

TemporaryFile::TemporaryFile(std::string path) : path_(std::move(path)) {
#ifdef O_TMPFILE
  // An unnamed file is linked in place through /proc/self/fd, so both must be there; any
  // failure tries a hidden name, which reports what is really wrong with the folder.
  if (::access(kDescriptorLinks, X_OK) == 0) {
    const int fd = ::open(folder_of(path_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file_ = ::fdopen(fd, "w+b");
      if (file_) return;
      ::close(fd);
    }
  }
#endif
  create_hidden();
}

TemporaryFile::TemporaryFile(std::string path, Hidden) : path_(std::move(path)) {
  create_hidden();
}

void TemporaryFile::create_hidden() {
  const std::string templ = hidden_template(path_);
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw OutputPlaceError(path_ + ": cannot create: " + file_error_text(error));
  }
  hidden_ = name.data();
  file_ = ::fdopen(fd, "w+b");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    ::unlink(hidden_.c_str());
    throw file_error(path_, "cannot open", error);
  }
}

TemporaryFile::~TemporaryFile() {
  if (file_) std::fclose(file_);
  if (!hidden_.empty()) ::unlink(hidden_.c_str());
}

void TemporaryFile::flush() {
  // A write that failed on the way (a full disk, a file size limit) leaves the stream's error
  // flag and errno; so does the last flush.
  errno = 0;
  if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
  const int error = errno ? errno : write_error_of(::fileno(file_));
  throw file_error(path_, "cannot write", error);
}

void TemporaryFile::put_in_place(unsigned mode) {
  flush();
  // The unnamed file is linked through a descriptor of its own once the stream is closed, so that
  // a failing close (a network file system's last write) is found before the file is in place.
  const int kept = hidden_.empty() ? ::dup(::fileno(file_)) : -1;
  if (hidden_.empty() && kept < 0) throw file_error(path_, "cannot put in place", errno);
  std::FILE* f = file_;
  file_ = nullptr;
  const bool closed = std::fclose(f) == 0;
  const int close_error = errno;
  if (!closed) {
    if (kept >= 0) ::close(kept);
    throw file_error(path_, "cannot write", close_error);
  }
  const auto permissions = static_cast<mode_t>(mode);
  if (kept >= 0) {
    ::fchmod(kept, permissions);
    try {
      link_in_place(kept, path_);
    } catch (...) {
      ::close(kept);
      throw;
    }
    ::close(kept);
    return;
  }
  ::chmod(hidden_.c_str(), permissions);
  if (std::rename(hidden_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    throw file_error(path_, "cannot rename into place", error);
  }
  hidden_.clear();
}

}  // namespace mode13::io
