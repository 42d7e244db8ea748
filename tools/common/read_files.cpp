/*
 * Keeps a command's outputs from overwriting its inputs by comparing file identity. Each input is
 * recorded with its device, inode and resolved path, and a planned output that matches a record
 * ends in a throw. Inputs must be added before a check runs, since it sees only what is recorded
 * by then.
 */
#include "tools/common/read_files.hpp"

#include <sys/stat.h>

#include <filesystem>

#include "io/atomic_file.hpp"

namespace mode13::tools {

namespace {

namespace fs = std::filesystem;

std::string resolved(const std::string& path) {
  // weakly_canonical accepts a path whose last parts do not exist, so a new output still gets a
  // comparable name. An empty result means failure and never counts as a match.
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? std::string() : real.string();
}

}  // namespace

void ReadFiles::add(const std::string& path, const char* role) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  files_.push_back({path, role, st.st_dev, st.st_ino, resolved(path)});
}

void ReadFiles::refuse(const std::string& path, const std::string& option, const File& file) const {
  const std::string named = option.empty() ? path : option + " " + path;
  const std::string same = file.path == path ? "" : "the same file as " + file.path + ", ";
  throw io::OutputPlaceError(named + ": is " + same + file.role +
                             "; an output never replaces a file that the command reads");
}

void ReadFiles::check_output(const std::string& path, const std::string& option) const {
  // An output is never a link (io::output_place_problem); the file itself counts.
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  const std::string real = resolved(path);
  // The inode test catches hard links, whose paths differ.
  for (const File& file : files_)
    if ((exists && st.st_dev == file.device && st.st_ino == file.inode) ||
        (!real.empty() && real == file.resolved))
      refuse(path, option, file);
}

void ReadFiles::check_output_folder(
    const std::string& dir, const std::string& option,
    const std::function<bool(const std::string& name)>& written) const {
  struct stat folder {};
  if (::stat(dir.c_str(), &folder) != 0) return;  // a new folder holds nothing yet
  for (const File& file : files_) {
    const fs::path p(file.path);
    struct stat parent {};
    // A bare name such as "a.txt" has no parent path, so its folder is the current one.
    const std::string parent_path = p.has_parent_path() ? p.parent_path().string() : ".";
    // Device and inode identify the folder however its path is spelled.
    if (::stat(parent_path.c_str(), &parent) != 0 || parent.st_dev != folder.st_dev ||
        parent.st_ino != folder.st_ino || !written(p.filename().string()))
      continue;
    refuse((fs::path(dir) / p.filename()).string(), option, file);
  }
}

}  // namespace mode13::tools
