#pragma once

// The files that a command reads (the show's own files, a text screen), which none of its outputs
// may replace: an output that is one of them, the same file
// on the same device or the same path once resolved, is refused before anything is written.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace mode13::tools {

class ReadFiles {
 public:
  // Notes the file at `path` as it is now, and what it is to the command (`role`: "a file of the
  // show", "the text screen"); a path with nothing there is passed over.
  void add(const std::string& path, const char* role);

  // Throws io::OutputPlaceError "OPTION PATH: is a file of the show; ..." (or "is the same file
  // as FILE, a file of the show") when the output `path` is one of the files read. `option` ("-o",
  // "--trace") may be empty.
  void check_output(const std::string& path, const std::string& option) const;

  // The same for the files that an output folder `dir` will take: each read file in that folder
  // whose name `written` says an output will have.
  void check_output_folder(const std::string& dir, const std::string& option,
                           const std::function<bool(const std::string& name)>& written) const;

 private:
  struct File {
    std::string path;
    const char* role;
    dev_t device = 0;
    ino_t inode = 0;
    std::string resolved;  // the path with every link and `..` resolved
  };
  [[noreturn]] void refuse(const std::string& path, const std::string& option,
                           const File& file) const;

  std::vector<File> files_;
};

}  // namespace mode13::tools
