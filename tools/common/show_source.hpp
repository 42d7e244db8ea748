#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/outputs/show_in_file.hpp"
#include "content/show_content.hpp"
#include "tools/common/read_files.hpp"

namespace mode13::tools {

// A SOURCE that cannot be played; what() names it and says why.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A show folder with errors in its files: what() holds one line per error and warning, each
// naming its file and place.
class ShowFolderError : public SourceError {
 public:
  using SourceError::SourceError;
};

// The largest SOURCE file that is read: a built intro is the player and its image, a few
// megabytes even in a sanitizer build, so anything larger is not one.
inline constexpr std::uintmax_t kMaxSourceBytes = std::uintmax_t{64} << 20;

// What is said of an image written before images carried a check value (format version 1),
// which is read and played as it is.
inline constexpr const char* kUncheckedImageNote = authoring::kUncheckedImageNote;

// Loads a show's content from SOURCE: `builtin`, a .show content image, a built intro (the image
// is found inside the program), or a show folder. A folder's warnings, and the note for an image
// without a check value, are added to `warnings`, one line each. A SOURCE file must be a regular
// file of at most kMaxSourceBytes. Every file read (SOURCE, or each file of the folder) is added
// to `read`, for the outputs to keep away from.
void load_show_source(const std::string& source, ShowContent& content,
                      std::vector<std::string>* warnings = nullptr, ReadFiles* read = nullptr);

}  // namespace mode13::tools
