/*
 * Serves a show folder's files by name, from disk or from a map in memory, with a reason in words
 * when a read fails. The memory form normalises names on the way in and on every lookup, so
 * different spellings of a path meet at one key. Its contents can then be written out to a real
 * folder, file by file.
 */
#include "authoring/folder/folder_source.hpp"

#include <algorithm>
#include <stdexcept>

#include "io/atomic_file.hpp"
#include "io/file_errors.hpp"
#include "io/whole_file.hpp"

namespace mode13::authoring {

namespace fs = std::filesystem;

namespace {

// Works on the text of the path alone, without looking at the disk, and gives forward slashes,
// which the folder test in read() relies on.
std::string plain_name(const std::string& name) {
  return fs::path(name).lexically_normal().generic_string();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DiskFolder::read(const std::string& name,
                                                          std::uintmax_t max_bytes,
                                                          std::string& why) const {
  // Joining with an absolute `name` discards `dir_`, which is how absolute names reach their file.
  return io::read_whole_file(dir_ / name, max_bytes, why);
}

std::optional<std::vector<std::uint8_t>> MemoryFolder::read(const std::string& name,
                                                            std::uintmax_t max_bytes,
                                                            std::string& why) const {
  const std::string plain = plain_name(name);
  const auto file = files_.find(plain);
  if (file == files_.end()) {
    // Folders have no entries of their own, so one is inferred from a longer name: with
    // "fonts/a.psf" held, "fonts" is a folder but "font" is not, since an 's' follows it instead
    // of a slash. The size test keeps that index in range.
    const bool folder = std::any_of(files_.begin(), files_.end(), [&](const auto& f) {
      return f.first.size() > plain.size() && f.first.compare(0, plain.size(), plain) == 0 &&
             f.first[plain.size()] == '/';
    });
    why = folder ? "is a folder, not a file" : io::kNoSuchFile;
    return std::nullopt;
  }
  if (file->second.size() > max_bytes) {
    why = "is " + std::to_string(file->second.size()) + " bytes long, more than " +
          std::to_string(max_bytes);
    return std::nullopt;
  }
  return file->second;
}

void MemoryFolder::add(const std::string& name, std::vector<std::uint8_t> bytes) {
  files_[plain_name(name)] = std::move(bytes);
}

void MemoryFolder::add(const std::string& name, std::string_view text) {
  add(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool MemoryFolder::remove(const std::string& name) {
  return files_.erase(plain_name(name)) > 0;
}

void MemoryFolder::write_into(const fs::path& dir, const fs::path& shown) const {
  for (const auto& [name, bytes] : files_) {
    const fs::path path = dir / name;
    io::create_folders(path.parent_path());
    try {
      io::write_file_atomically(path.string(), bytes.data(), bytes.size());
    } catch (const std::runtime_error& e) {
      // The message names the file as the author will know it, not by the temporary folder's
      // name, which is gone once the error has been handled.
      const std::string written = path.string(), what = e.what();
      // With `shown` "out", a message starting "tmp/show.toml: " comes out starting
      // "out/show.toml: ". A message that does not start with the written path is rethrown
      // unchanged.
      if (shown.empty() || what.rfind(written, 0) != 0) throw;
      throw std::runtime_error((shown / name).string() + what.substr(written.size()));
    }
  }
}

}  // namespace mode13::authoring
