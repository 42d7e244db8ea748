/*
 * Turns errno values, stat modes and library exceptions into short phrases for messages.
 * error_text sorts an exception by its dynamic type and passes file-system errors to
 * file_system_error_text, which takes the verb phrase from the operation table and the reason from
 * the error code. The functions share no mutable state, and only create_folders touches the disk.
 */
#include "io/file_errors.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <new>
#include <stdexcept>
#include <string_view>

namespace mode13::io {

namespace {

// What the library's operation names say, in our words; the first that starts the library's text
// wins.
struct Operation {
  std::string_view library;
  const char* ours;
};
// Entries match as prefixes, so the stem "cannot create director" covers both "directory" and
// "directories". A name that starts differently, such as the recursive iterator's, needs an entry
// of its own.
constexpr Operation kOperations[] = {
    {"cannot create director", "cannot create folder"},
    {"create_director", "cannot create folder"},
    {"directory iterator", "cannot read folder"},
    {"recursive directory iterator", "cannot read folder"},
    {"cannot remove", "cannot remove"},
    {"remove", "cannot remove"},
    {"cannot rename", "cannot rename"},
    {"rename", "cannot rename"},
    {"cannot copy", "cannot copy"},
    {"copy", "cannot copy"},
    {"cannot read symlink", "cannot follow the symbolic link"},
    {"read_symlink", "cannot follow the symbolic link"},
    {"cannot get file size", "cannot find the size of"},
    {"file_size", "cannot find the size of"},
    {"cannot set permissions", "cannot set the permissions of"},
    {"permissions", "cannot set the permissions of"},
    {"cannot make canonical path", "cannot find the real path of"},
    {"canonical", "cannot find the real path of"},
};

// The operation's name that the library put in its text: what comes after "filesystem error: ".
const char* operation_of(std::string_view what) {
  constexpr std::string_view kPrefix = "filesystem error: ";
  // substr clamps to the text's length, so a text shorter than the prefix just fails to match.
  if (what.substr(0, kPrefix.size()) == kPrefix) what.remove_prefix(kPrefix.size());
  for (const Operation& op : kOperations)
    if (what.substr(0, op.library.size()) == op.library) return op.ours;
  return "cannot use";
}

}  // namespace

std::string file_error_text(int error) {
  switch (error) {
    case ENOENT:
      return kNoSuchFile;
    case ENOTDIR:
      return "no such file (a part of its path is not a folder)";
    case ELOOP:
      return "its symbolic links go round in a loop";
    case EACCES:
    case EPERM:
      return "permission denied";
    case ENAMETOOLONG:
      return "the name is too long";
    case EIO:
      return "the system reports an input/output error";
    case ENOSPC:
      return "no space left on the device";
    case EFBIG:
      return "the file would be larger than the system allows";
    case EDQUOT:
      return "the disk quota is used up";
    case EROFS:
      return "the file system is read-only";
    default:
      return std::strerror(error);
  }
}

// Matches the exact strerror wording, so the message must be in the same language as this
// process's own error texts. If several are named, the list's order decides, not their position in
// the message.
std::optional<int> write_error_named_in(std::string_view message) {
  for (const int error : {ENOSPC, EFBIG, EDQUOT, EIO, EROFS})
    if (message.find(std::strerror(error)) != std::string_view::npos) return error;
  return std::nullopt;
}

std::string special_file_kind(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// A failed rename of a to b with ENOENT gives "cannot rename a to b: No such file or directory".
// An empty path is left out along with its joining word.
std::string file_system_error_text(const std::filesystem::filesystem_error& error) {
  std::string text = operation_of(error.what());
  const std::string first = error.path1().string();
  const std::string second = error.path2().string();
  if (!first.empty()) text.append(" ").append(first);
  if (!second.empty()) text.append(" to ").append(second);
  return text.append(": ").append(std::generic_category().message(error.code().value()));
}

// The casts need the exception's real type, so pass the caught reference: a copy sliced to
// std::exception would match none of them and lose its text.
std::string error_text(const std::exception& error) {
  if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error))
    return file_system_error_text(*fs);
  if (dynamic_cast<const std::ios_base::failure*>(&error))
    return "cannot read or write a file (the stream failed)";
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "not enough memory";
  return error.what();
}

void create_folders(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested, not the returned bool, which is also false when the folder already
  // exists.
  if (ec)
    throw std::runtime_error("cannot create folder " + dir.string() + ": " +
                             std::generic_category().message(ec.value()));
}

}  // namespace mode13::io
