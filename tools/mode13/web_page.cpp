/*
 * Works out the title of a show from its source path, and fills the prebuilt player page with a
 * show's image, reporting a page that cannot be read or filled as CannotRun with the file's name
 * in front.
 */
#include "tools/mode13/web_page.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "authoring/outputs/web_page.hpp"
#include "io/whole_file.hpp"
#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

namespace fs = std::filesystem;

std::string show_title(const std::string& source) {
  if (source == "builtin") return "Mode13";
  std::error_code ec;
  fs::path path = fs::weakly_canonical(source, ec);
  // On failure weakly_canonical returns an empty path, so the source is taken as it was typed.
  if (ec) path = source;
  // A trailing slash leaves the filename empty: "shows/demo/" becomes "shows/demo".
  if (path.filename().empty()) path = path.parent_path();
  // Only files lose their extension: a folder "demo.v2" stays "demo.v2", while "demo.show" gives
  // "demo".
  return fs::is_directory(path, ec) ? path.filename().string() : path.stem().string();
}

std::string web_page(const fs::path& player, const ContentImage& image, const std::string& title) {
  std::string why;
  const std::optional<std::vector<std::uint8_t>> bytes = io::read_whole_file(player, why);
  if (!bytes) throw CannotRun(player.string() + ": " + why);
  try {
    return authoring::page_with_show(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), image,
        title);
  } catch (const std::runtime_error& e) {
    throw CannotRun(player.string() + ": " + e.what());
  }
}

}  // namespace mode13::tools
