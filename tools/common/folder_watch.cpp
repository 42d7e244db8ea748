/*
 * Notices changes in a folder tree by comparing snapshots of each regular file's write time and
 * size, and reloads the show when two differ. Calls to poll() return at once until the interval
 * has passed, and give true only after a successful load.
 */
#include "tools/common/folder_watch.hpp"

#include <cstdio>
#include <vector>

#include "io/file_errors.hpp"
#include "tools/common/show_source.hpp"

namespace mode13::tools {

// dir_ is declared before seen_, so it is already set when snapshot() walks it here.
FolderWatch::FolderWatch(std::filesystem::path dir)
    : dir_(std::move(dir)), seen_(snapshot()), next_look_(std::chrono::steady_clock::now()) {}

FolderWatch::Snapshot FolderWatch::snapshot() const {
  Snapshot files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    files[it->path().string()] = {it->last_write_time(e), it->file_size(e)};
  }
  return files;
}

bool FolderWatch::poll(ShowContent& content) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_look_) return false;
  next_look_ = now + kInterval;
  Snapshot files = snapshot();
  if (files == seen_) return false;
  // Kept before loading, so a folder with errors is reported once per change and not at every
  // look.
  seen_ = std::move(files);
  try {
    std::vector<std::string> warnings;
    load_show_source(dir_.string(), content, &warnings);
    for (const auto& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
    std::fprintf(stderr, "mode13 run: %s changed; playing it from the start\n",
                 dir_.string().c_str());
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\nmode13 run: %s has errors; the last good show goes on\n",
                 io::error_text(e).c_str(), dir_.string().c_str());
    return false;
  }
}

}  // namespace mode13::tools
