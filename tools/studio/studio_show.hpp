#pragma once

// The show that the studio edits: a show folder in memory (authoring/folder/folder_source.hpp),
// read, checked and built by the same authoring code as 'mode13 check' and 'mode13 build' read a
// folder on disk. The folder's name is the one messages give its files ("tour/show.toml:3:1:
// ..."), the name the author's folder has on disk.

#include <memory>
#include <string>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/show_folder.hpp"
#include "content/show_content.hpp"

namespace mode13::studio {

// The folder read as 'mode13 check' reads it: the content it gives, every diagnostic, and what
// the picture's import made.
struct LoadedShow {
  std::unique_ptr<ShowContent> content = std::make_unique<ShowContent>();
  authoring::Diagnostics diagnostics;
  authoring::LoadReport report;
  bool ok = false;
};

class StudioShow {
 public:
  explicit StudioShow(std::string name) : folder_(name), name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void set_name(std::string name);

  // Adds the file `path` (relative to the folder, '/' between folders) or replaces it. Throws
  // std::invalid_argument when `path` is no name a show folder can hold.
  void set_file(const std::string& path, std::vector<std::uint8_t> bytes);
  bool remove_file(const std::string& path);
  const authoring::MemoryFolder& folder() const { return folder_; }

  LoadedShow load() const;

 private:
  authoring::MemoryFolder folder_;
  std::string name_;
};

// `path` relative to the folder named `folder`, as a diagnostic's file names it
// ("tour/script.txt" -> "script.txt"); the name itself when it lies elsewhere.
std::string path_in_folder(const std::string& folder, const std::string& shown);

}  // namespace mode13::studio
