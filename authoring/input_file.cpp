#include "authoring/input_file.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mode13::authoring {

std::optional<std::vector<std::uint8_t>> read_input_file(const std::filesystem::path& path,
                                                         const std::string& shown_name,
                                                         Diagnostics& diagnostics) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    diagnostics.error({shown_name}, "no such file");
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    diagnostics.error({shown_name}, "is a folder, not a file");
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    diagnostics.error({shown_name}, "is not a regular file");
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > kMaxInputFileBytes) {
    diagnostics.error({shown_name}, "is " + std::to_string(size) +
                                        " bytes long; no part of a show is larger than " +
                                        std::to_string(kMaxInputFileBytes) + " bytes");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    diagnostics.error({shown_name}, std::string("cannot open: ") + std::strerror(errno));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) {
    diagnostics.error({shown_name}, "cannot read");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace mode13::authoring
