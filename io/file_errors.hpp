#pragma once

// The wording of what goes wrong with files, in one place: the system's error numbers, the kinds
// of special files, and the errors of the C++ file-system and stream libraries, whose own texts
// ("filesystem error: cannot create directories: ...") are never shown as they are.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mode13::io {

// What read_whole_file says when nothing stands at the path.
inline constexpr const char* kNoSuchFile = "no such file";

// What the system's error `error` (an errno value) means for a file, in a few words: "no such
// file", "permission denied", "its symbolic links go round in a loop", ... or the system's own
// text for the rare ones.
std::string file_error_text(int error);

// The system's error that a program's message about a file names in the system's own text (as
// ffmpeg says "Error closing file out.mp4: File too large"), for the errors that writing meets: a
// full disk, a size limit, a quota, an input/output error, a read-only file system; nullopt when
// it names none.
std::optional<int> write_error_named_in(std::string_view message);

// What kind of thing a file that is not a regular file is, from its stat mode: "a folder",
// "a FIFO", "a device", "a socket".
std::string special_file_kind(unsigned mode);

// "cannot create folder DIR: No such file or directory" and the like: what a file-system
// operation that failed with `error` was doing, naming its paths.
std::string file_system_error_text(const std::filesystem::filesystem_error& error);

// The message of any error that may reach the user: an exception's own what() when it is one of
// ours, and for the libraries' file-system, stream and memory errors a wording of our own.
std::string error_text(const std::exception& error);

// Creates `dir` and any folders above it that are missing; throws std::runtime_error saying
// "cannot create folder DIR: why" when it cannot.
void create_folders(const std::filesystem::path& dir);

}  // namespace mode13::io
