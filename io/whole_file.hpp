#pragma once

// Reading a file whole into memory: only regular files (or symbolic links to one), and only up to
// a size that the caller names, so that a device, a FIFO or a mistaken name of a huge file never
// blocks or fills the memory.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "io/file_errors.hpp"

namespace mode13::io {

// The size limit of read_whole_file without one: far beyond any file the tools read.
inline constexpr std::uintmax_t kMaxWholeFileBytes = std::uintmax_t{1} << 30;

// Every byte of the regular file at `path`, or nullopt with `why` saying in a few words why not:
// "no such file", "is a folder, not a file", "is not a regular file (a FIFO)", "is N bytes long,
// more than M", "cannot read: ..." and the like. A file that grows beyond `max_bytes` while it is
// read is refused as well.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::uintmax_t max_bytes,
                                                         std::string& why);

inline std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                                std::string& why) {
  return read_whole_file(path, kMaxWholeFileBytes, why);
}

}  // namespace mode13::io
