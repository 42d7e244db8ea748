/*
 * Turns the path a frontend gives into either loaded content or a list of error lines; the
 * loader's standard exceptions become those lines instead of reaching the caller.
 */
#include "host/libretro/core_content.hpp"

#include <exception>
#include <filesystem>
#include <sstream>

#include "authoring/folder/show_folder.hpp"
#include "tools/common/show_source.hpp"

namespace mode13::host {

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

CoreContent load_core_content(const std::string& path) {
  CoreContent loaded;
  // A show folder comes as its show.toml; the folder itself is read as `mode13 run` reads it.
  const std::filesystem::path named(path);
  const std::string source =
      named.filename() == authoring::kShowToml ? named.parent_path().string() : path;
  try {
    auto content = std::make_unique<ShowContent>();
    // A bare "show.toml" has an empty parent path, which stands for the current folder.
    tools::load_show_source(source.empty() ? "." : source, *content, &loaded.warnings);
    // Reached only when loading did not throw, so content stays null after a failure.
    loaded.content = std::move(content);
  } catch (const tools::ShowFolderError& e) {
    loaded.errors = lines_of(e.what());
  } catch (const std::bad_alloc&) {
    loaded.errors = {path + ": not enough memory to read it"};
  } catch (const std::exception& e) {
    loaded.errors = lines_of(e.what());
  }
  // A blank exception text yields no lines, but retro_load_game takes errors.front(), so one is
  // supplied.
  if (!loaded.content && loaded.errors.empty()) loaded.errors = {path + ": it cannot be played"};
  return loaded;
}

}  // namespace mode13::host
