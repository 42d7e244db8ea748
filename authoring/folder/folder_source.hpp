#pragma once

// Where the files of a show folder come from: a folder on disk, or files held in memory (a folder
// that unpack has just made and checks before it writes it, a fuzzing input). Show folders are
// read only through this, so that both are read alike.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::authoring {

class FolderSource {
 public:
  virtual ~FolderSource() = default;

  // The folder, as messages name it.
  virtual const std::filesystem::path& path() const = 0;

  // The content of the file that show.toml calls `name` (relative to the folder, or absolute), or
  // nullopt with `why` saying in a few words why it cannot be read ("no such file", "is a
  // folder, not a file", ...). No file larger than `max_bytes` is read.
  virtual std::optional<std::vector<std::uint8_t>> read(const std::string& name,
                                                        std::uintmax_t max_bytes,
                                                        std::string& why) const = 0;
};

// A folder on disk; names that lead outside it are read too.
class DiskFolder final : public FolderSource {
 public:
  explicit DiskFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  const std::filesystem::path& path() const override { return dir_; }
  std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::uintmax_t max_bytes,
                                                std::string& why) const override;

 private:
  std::filesystem::path dir_;
};

// Files in memory, by their names relative to the folder ("show.toml", "fonts/font-3.psf"). A name
// is found in its plain form: "./a/../b.txt" finds "b.txt"; nothing outside the folder exists.
class MemoryFolder final : public FolderSource {
 public:
  explicit MemoryFolder(std::filesystem::path name = "show") : name_(std::move(name)) {}
  const std::filesystem::path& path() const override { return name_; }
  std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::uintmax_t max_bytes,
                                                std::string& why) const override;

  void add(const std::string& name, std::vector<std::uint8_t> bytes);
  void add(const std::string& name, std::string_view text);
  // Takes the file `name` out; false when there is none.
  bool remove(const std::string& name);
  const std::map<std::string, std::vector<std::uint8_t>>& files() const { return files_; }

  // Writes every file into `dir`, which must exist, making the folders their names hold. A file
  // that cannot be written throws std::runtime_error naming it inside `shown` (the name `dir`
  // takes once it is complete; `dir` itself when empty).
  void write_into(const std::filesystem::path& dir, const std::filesystem::path& shown = {}) const;

 private:
  std::filesystem::path name_;
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

}  // namespace mode13::authoring
