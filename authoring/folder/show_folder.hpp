#pragma once

// A show folder: show.toml and the files it names, read into a ShowContent.
//
// The content starts as the built-in show ships it; every setting of show.toml and every file it
// names replaces the part it gives, and whatever it does not give keeps its shipped value. An
// empty show.toml therefore makes the built-in show itself.
//
// Files are named relative to the folder. A name may also be absolute or lead outside the folder
// (an author's own fonts or pictures kept elsewhere): show folders only ever read them.

#include <filesystem>
#include <optional>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/folder/folder_source.hpp"
#include "authoring/picture/picture_import.hpp"
#include "authoring/picture/picture_options.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

inline constexpr const char* kShowToml = "show.toml";

struct LoadOptions {
  // Values outside the ranges the show defines become warnings, whatever show.toml says.
  bool allow_out_of_range = false;
  // What a picture's decoder may take on (lowered by the fuzzing harnesses).
  DecodeLimits picture_limits;
};

struct LoadReport {
  bool out_of_range_seen = false;  // some value lay outside the show's ranges
  // The picture the folder names, once imported: what the importer did, and the options it was
  // given (the entries kept for the script and the cycling, the ranges given colours).
  std::optional<PictureReport> picture;
  PictureOptions picture_options;
};

// Reads the folder into `content`, reporting every error and warning with its file and place.
// True when there was no error; `content` is then the show the folder describes.
bool load_show_folder(const std::filesystem::path& dir, ShowContent& content,
                      Diagnostics& diagnostics, const LoadOptions& options = {},
                      LoadReport* report = nullptr);
// The same from files wherever they are (folder_source.hpp).
bool load_show_folder(const FolderSource& folder, ShowContent& content, Diagnostics& diagnostics,
                      const LoadOptions& options = {}, LoadReport* report = nullptr);

// The name that messages give a file of the folder: the folder's path joined with `name`.
std::string shown_name(const std::filesystem::path& dir, const std::string& name);

}  // namespace mode13::authoring
