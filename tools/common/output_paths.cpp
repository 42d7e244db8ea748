/*
 * Judges whether an output folder or file can be written, throwing a UsageError that starts with
 * the option and the path. A missing folder passes when its nearest existing ancestor is a
 * writable folder, while a file needs its own folder to be there already.
 */
#include "tools/common/output_paths.hpp"

#include <unistd.h>

#include <filesystem>

#include "io/atomic_file.hpp"
#include "io/output_file.hpp"
#include "tools/common/arg_reader.hpp"

namespace mode13::tools {

// An output folder must exist or be creatable, and be writable.
void check_output_dir(const std::string& dir, const char* option) {
  namespace fs = std::filesystem;
  // The error_code overloads return false on failure instead of throwing, so the failure ends in a
  // UsageError or in the search for an ancestor.
  std::error_code ec;
  fs::path p(dir);
  if (fs::exists(p, ec)) {
    if (!fs::is_directory(p, ec))
      throw UsageError(std::string(option) + " " + dir + ": not a folder");
    if (::access(dir.c_str(), W_OK) != 0)
      throw UsageError(std::string(option) + " " + dir + ": folder is not writable");
    return;
  }
  // For out/a/b with only out present, this climbs to out. A relative path with no existing part
  // ends up empty, which stands for the current folder.
  fs::path parent = p.parent_path();
  while (!parent.empty() && !fs::exists(parent, ec)) parent = parent.parent_path();
  const std::string existing = parent.empty() ? "." : parent.string();
  if (!fs::is_directory(existing, ec) || ::access(existing.c_str(), W_OK) != 0)
    throw UsageError(std::string(option) + " " + dir + ": cannot create the folder (" + existing +
                     " is not a writable folder)");
}

void check_output_file(const std::string& path, const char* option, bool stream) {
  namespace fs = std::filesystem;
  // Comes first because standard output has no folder to test.
  if (stream && io::names_standard_output(path)) return;
  std::error_code ec;
  if (fs::is_directory(path, ec))
    throw UsageError(std::string(option) + " " + path + ": is a folder");
  if (const std::string problem = io::output_place_problem(path); !problem.empty())
    throw UsageError(std::string(option) + " " + path + ": " + problem +
                     (stream ? "; give a file name, or - for standard output" : ""));
  const fs::path parent = fs::path(path).parent_path();
  const std::string dir = parent.empty() ? "." : parent.string();
  if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
    throw UsageError(std::string(option) + " " + path + ": folder " + dir +
                     " does not exist or is not writable");
}

}  // namespace mode13::tools
