#pragma once

// A folder that a tool writes as a whole: its files go into a temporary folder beside it, which
// takes the folder's name only when every file is complete. Nothing is written anywhere else,
// and an error leaves nothing behind.

#include <filesystem>
#include <string>

namespace mode13::authoring {

class NewFolder {
 public:
  // Throws io::OutputPlaceError when `dir` exists and is anything but an empty folder (a file, a
  // symbolic link, a folder with files), or when the temporary folder cannot be made.
  explicit NewFolder(const std::filesystem::path& dir);
  ~NewFolder();
  NewFolder(const NewFolder&) = delete;
  NewFolder& operator=(const NewFolder&) = delete;

  // The temporary folder to write into.
  const std::filesystem::path& path() const { return temp_; }
  const std::filesystem::path& final_path() const { return final_; }

  // Gives the temporary folder the final name; throws std::runtime_error when it cannot.
  void commit();

 private:
  std::filesystem::path final_;
  std::filesystem::path temp_;
  bool committed_ = false;
};

}  // namespace mode13::authoring
