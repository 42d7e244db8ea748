#pragma once

// Files through DOS (interrupt 21h): created, written and closed. Only the DOS player's test
// variant writes files; the show never does.

#include <cstdint>
#include <span>

namespace mode13::dos {

class DosFile {
 public:
  // Creates or truncates the file `name` (a DOS path, ASCII); check ok().
  explicit DosFile(const char* name);
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool ok() const { return ok_; }

  // Writes the `size` bytes at linear address `linear` (below 1 MB): any memory, the adapter's
  // included.
  void write_linear(std::uint32_t linear, std::uint32_t size);
  void write(std::span<const std::uint8_t> bytes);

 private:
  std::uint16_t handle_ = 0;
  bool ok_ = false;
};

}  // namespace mode13::dos
