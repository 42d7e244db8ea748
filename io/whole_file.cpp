#include "io/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/file_errors.hpp"

namespace mode13::io {

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Why a file whose stat says `st` cannot be read whole, or "" when it can.
std::string refusal(const struct stat& st, std::uintmax_t max_bytes) {
  // Folders come first to get a phrase of their own; st_size is compared only once the file is
  // known to be regular.
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file (" + special_file_kind(st.st_mode) + ")";
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes)
    return "is " + std::to_string(st.st_size) + " bytes long, more than " +
           std::to_string(max_bytes);
  return {};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::uintmax_t max_bytes,
                                                         std::string& why) {
  struct stat st {};
  // stat follows symbolic links, so a link is judged by its target, and a dangling one counts as
  // no such file.
  if (::stat(path.c_str(), &st) != 0) {
    why = file_error_text(errno);
    return std::nullopt;
  }
  // Refused before opening, because merely opening a device can have an effect.
  if (why = refusal(st, max_bytes); !why.empty()) return std::nullopt;
  // O_NONBLOCK: should the name have become a FIFO since, opening it does not wait for a writer.
  const Descriptor in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) {
    why = "cannot open: " + file_error_text(errno);
    return std::nullopt;
  }
  // If fstat fails, refusal is not called and why is still empty from the check above; that is how
  // the next line tells a system error from a refusal.
  if (::fstat(in.fd, &st) != 0 || !(why = refusal(st, max_bytes)).empty()) {
    if (why.empty()) why = "cannot read: " + file_error_text(errno);
    return std::nullopt;
  }
  // Files in /proc say they are empty and are not; the limit holds for what is read.
  std::vector<std::uint8_t> bytes;
  // Only a first guess at the size, and at most max_bytes, since refusal has passed it.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t block[1 << 16];
  while (true) {
    const ssize_t n = ::read(in.fd, block, sizeof block);
    // A signal came before any byte was read, so nothing is lost by reading again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read: " + file_error_text(errno);
      return std::nullopt;
    }
    // Only zero means the end; a short read just leads to another turn.
    if (n == 0) break;
    // Checked before the block is added: with a limit of 100000, a block of 65536 and then one of
    // 34464 just fit, while one byte more is refused.
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      why = "is more than " + std::to_string(max_bytes) + " bytes long";
      return std::nullopt;
    }
    bytes.insert(bytes.end(), block, block + n);
  }
  return bytes;
}

}  // namespace mode13::io
