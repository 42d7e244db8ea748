#pragma once

// A show folder as a .zip archive, as the studio hands one out and takes one in: the files of the
// folder inside a folder of its name ("tour/show.toml", "tour/fonts/display.psf"), each deflated
// (or stored where deflating makes it no smaller) with zlib, with a fixed date (1980-01-01) so
// that the same folder always gives the same bytes. Reading takes what zip programs write: stored
// and deflated files, data descriptors, folders as entries or only in names, with or without one
// folder round the whole; every file's size and CRC-32 are checked.

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/folder/input_file.hpp"

namespace mode13::authoring {

// Why an archive cannot be read, in one line that names it.
class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipFolder {
  std::string folder;  // the folder round every file, "" when there is none
  std::map<std::string, std::vector<std::uint8_t>> files;  // by their names inside it
};

// What an archive may hold to be taken as a show folder: far more than a show needs, little
// enough that a damaged or hostile archive cannot take the memory of the machine.
inline constexpr std::size_t kMostZipFiles = 1000;
inline constexpr std::uint64_t kMostZipFileBytes = kMaxPictureFileBytes;
inline constexpr std::uint64_t kMostZipBytes = 256u << 20;  // all files together

// The files of the archive `bytes`; `source` names it in the messages. Throws ZipError.
ZipFolder read_zip(std::span<const std::uint8_t> bytes, const std::string& source);

// The archive of `files` inside the folder `folder` (no folder round them when it is empty).
std::vector<std::uint8_t> write_zip(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                    const std::string& folder);

}  // namespace mode13::authoring
