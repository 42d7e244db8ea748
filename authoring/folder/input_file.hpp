#pragma once

// Reading the files that a show folder names.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/folder/folder_source.hpp"

namespace mode13::authoring {

// The largest file a show folder may name. Every part of a show is far smaller; the limit keeps a
// mistaken name (a video, a disk image) from being read into memory whole.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16u << 20;
// A picture may be larger: a photo of 12 megapixels saved as PNG takes 20 MB or more.
inline constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

// The whole content of the regular file `name` of `folder`, or nullopt after an error saying why
// it cannot be read (missing, a folder, not a regular file, unreadable, larger than `most_bytes`).
// The error stands at `named_at`, the place that names the file, and begins with `shown_name`.
std::optional<std::vector<std::uint8_t>> read_input_file(
    const FolderSource& folder, const std::string& name, const std::string& shown_name,
    const Place& named_at, Diagnostics& diagnostics,
    std::uintmax_t most_bytes = kMaxInputFileBytes);

}  // namespace mode13::authoring
