/*
 * Builds a folder under a temporary name and renames it into place at the end. The constructor
 * checks the target and makes the temporary folder, the caller fills path(), and commit()
 * publishes it. Without a successful commit the destructor deletes the temporary folder and all in
 * it.
 */
#include "authoring/folder/new_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "io/atomic_file.hpp"
#include "io/file_errors.hpp"

namespace mode13::authoring {

namespace fs = std::filesystem;

NewFolder::NewFolder(const fs::path& dir) {
  final_ = dir.lexically_normal();
  // A trailing slash leaves an empty filename: "out/" becomes "out", which the temporary name
  // below is built from.
  if (!final_.has_filename()) final_ = final_.parent_path();
  const std::string shown = final_.string();
  std::error_code ec;
  // symlink_status() does not follow links; plain status() would report on the link's target and
  // the next test could never hold.
  const fs::file_status status = fs::symlink_status(final_, ec);
  if (fs::is_symlink(status))
    throw io::OutputPlaceError(shown + ": is a symbolic link; give a new folder");
  if (fs::exists(status)) {
    if (!fs::is_directory(status))
      throw io::OutputPlaceError(shown + ": exists and is not a folder");
    if (!fs::is_empty(final_, ec))
      throw io::OutputPlaceError(shown + ": the folder exists and is not empty; give a new one");
  }
  const fs::path parent = final_.has_parent_path() ? final_.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec))
    throw io::OutputPlaceError(shown + ": the folder " + parent.string() + " does not exist");
  std::string temp_name = ".";
  temp_name += final_.filename().string();
  temp_name += ".tmp-XXXXXX";
  const std::string templ = (parent / temp_name).string();
  // mkdtemp() replaces the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw io::OutputPlaceError(shown +
                               ": cannot create a folder beside it: " + io::file_error_text(errno));
  temp_ = name.data();
}

NewFolder::~NewFolder() {
  if (committed_) return;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(temp_, ec);
}

void NewFolder::commit() {
  // mkdtemp makes the folder private (0700); the finished folder gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp_.c_str(), 0777 & ~mask);
  // rename() may replace an empty folder but fails if the target has gained files since the
  // constructor looked.
  if (std::rename(temp_.c_str(), final_.c_str()) != 0)
    throw std::runtime_error(final_.string() +
                             ": cannot put the folder in place: " + io::file_error_text(errno));
  committed_ = true;
}

}  // namespace mode13::authoring
