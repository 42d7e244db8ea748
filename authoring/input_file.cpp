/*
 * Loads a whole input file into memory after checking that it exists, is a regular file and is not
 * too large, reporting a failure at the place that named it.
 */
#include "authoring/input_file.hpp"

#include "io/whole_file.hpp"

namespace mode13::authoring {

std::optional<std::vector<std::uint8_t>> read_input_file(const std::filesystem::path& path,
                                                         const std::string& shown_name,
                                                         const Place& named_at,
                                                         Diagnostics& diagnostics) {
  namespace fs = std::filesystem;
  const auto fail = [&](const std::string& why) {
    diagnostics.error(named_at, shown_name + ": " + why);
    return std::nullopt;
  };
  std::error_code ec;
  // This overload does not throw, and it follows symbolic links, so a link to a regular file is
  // accepted. A status that cannot be read counts as not existing.
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return fail("no such file");
  if (fs::is_directory(status)) return fail("is a folder, not a file");
  if (!fs::is_regular_file(status)) return fail("is not a regular file");
  const std::uintmax_t size = fs::file_size(path, ec);
  // When the size cannot be had, this limit is skipped and the read itself decides.
  if (!ec && size > kMaxInputFileBytes)
    return fail("is " + std::to_string(size) + " bytes long; no part of a show is larger than " +
                std::to_string(kMaxInputFileBytes) + " bytes");
  std::string why;
  auto bytes = io::read_whole_file(path, why);
  if (!bytes) return fail(why);
  return bytes;
}

}  // namespace mode13::authoring
