/*
 * Turns a failed read into an error at the place that named the file, so a caller that gets
 * nullopt has nothing more to report.
 */
#include "authoring/folder/input_file.hpp"

namespace mode13::authoring {

std::optional<std::vector<std::uint8_t>> read_input_file(
    const FolderSource& folder, const std::string& name, const std::string& shown_name,
    const Place& named_at, Diagnostics& diagnostics, std::uintmax_t most_bytes) {
  std::string why;
  auto bytes = folder.read(name, most_bytes, why);
  if (!bytes) diagnostics.error(named_at, shown_name + ": " + why);
  return bytes;
}

}  // namespace mode13::authoring
