/*
 * Keeps the show's files in memory under normalised names and loads them on demand. Edits only
 * change the stored bytes; load() reads the whole folder anew each time, so a result does not
 * follow later edits. The folder and name_ both hold the show's name, and set_name changes them
 * together.
 */
#include "tools/studio/studio_show.hpp"

#include <filesystem>
#include <stdexcept>

namespace mode13::studio {

namespace fs = std::filesystem;

// The files are copied into a folder made with the new name before the old one is replaced; name
// is moved from last, after its other use.
void StudioShow::set_name(std::string name) {
  authoring::MemoryFolder renamed(name);
  for (const auto& [file, bytes] : folder_.files()) renamed.add(file, bytes);
  folder_ = std::move(renamed);
  name_ = std::move(name);
}

void StudioShow::set_file(const std::string& path, std::vector<std::uint8_t> bytes) {
  // Normalising first gives one file one key: "./a.txt" and "b/../a.txt" both become "a.txt",
  // while "b/../../a.txt" still starts with ".." and is refused.
  const fs::path plain = fs::path(path).lexically_normal();
  const std::string text = plain.generic_string();
  // The order matters: plain.empty() must be tested before *plain.begin() and text.back() are
  // read.
  if (path.empty() || path.find('\0') != std::string::npos || plain.is_absolute() ||
      plain.empty() || *plain.begin() == ".." || *plain.begin() == "." || text.back() == '/')
    throw std::invalid_argument(path + ": not a name of a file inside the show folder");
  folder_.add(text, std::move(bytes));
}

bool StudioShow::remove_file(const std::string& path) {
  return folder_.remove(path);
}

LoadedShow StudioShow::load() const {
  LoadedShow loaded;
  loaded.ok =
      authoring::load_show_folder(folder_, *loaded.content, loaded.diagnostics, {}, &loaded.report);
  return loaded;
}

std::string path_in_folder(const std::string& folder, const std::string& shown) {
  const fs::path dir = fs::path(folder).lexically_normal();
  if (dir.empty() || dir == ".") return shown;
  // Joining "" ends the prefix with a separator, so folder "tour" does not match "tour2/a.txt".
  const std::string prefix = (dir / "").string();
  if (shown.size() > prefix.size() && shown.compare(0, prefix.size(), prefix) == 0)
    return shown.substr(prefix.size());
  return shown;
}

}  // namespace mode13::studio
