// The file-system and stream libraries' errors in our words: the operation, the paths and the
// reason, never "filesystem error: ..." with paths in brackets.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "io/file_errors.hpp"
#include "support/process.hpp"

namespace mode13::io {
namespace {

namespace fs = std::filesystem;

// The text that the error thrown by `operation` gives.
std::string text_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const std::exception& e) {
    return error_text(e);
  }
  return "(nothing thrown)";
}

TEST(FileErrors, TheLibrariesErrorsAreWordedByOperationPathsAndReason) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "x");
  struct Case {
    std::function<void()> operation;
    std::string text;
  };
  const Case cases[] = {
      {[] { fs::create_directories("/proc/nope"); },
       "cannot create folder /proc/nope: No such file or directory"},
      {[&] { fs::create_directories(dir / "file/sub"); },
       "cannot create folder " + dir / "file/sub" + ": Not a directory"},
      {[&] { fs::directory_iterator it(dir / "none"); },
       "cannot read folder " + dir / "none" + ": No such file or directory"},
      {[&] { fs::rename(dir / "none", dir / "other"); },
       "cannot rename " + dir / "none" + " to " + dir / "other" + ": No such file or directory"},
      {[&] {
         const auto size = fs::file_size(dir / "none");
         static_cast<void>(size);
       },
       "cannot find the size of " + dir / "none" + ": No such file or directory"},
      {[&] { fs::copy_file(dir / "none", dir / "copy"); },
       "cannot copy " + dir / "none" + " to " + dir / "copy" + ": No such file or directory"},
      {[] { throw std::bad_alloc(); }, "not enough memory"},
      {[&] {
         std::ifstream in(dir / "none");
         in.exceptions(std::ios::failbit);
       },
       "cannot read or write a file (the stream failed)"},
      // Our own errors keep their text.
      {[] { throw std::runtime_error("x.show: cannot write: no space left on the device"); },
       "x.show: cannot write: no space left on the device"},
  };
  for (const Case& c : cases) {
    const std::string text = text_of(c.operation);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.find("filesystem error"), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
  }
}

TEST(FileErrors, CreateFoldersMakesEveryMissingFolderOrSaysWhyNot) {
  testing::TempDir dir;
  create_folders(dir / "a/b/c");
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  create_folders(dir / "a/b/c");  // already there: nothing to do
  testing::write_file(dir / "file", "x");
  EXPECT_EQ(text_of([&] { create_folders(dir / "file/sub"); }),
            "cannot create folder " + dir / "file/sub" + ": Not a directory");
}

// Another program's message about a file (ffmpeg's) names the system's error in the system's text;
// the error it names is found, for the command to say in its own words.
TEST(FileErrors, AProgramsMessageGivesTheWriteErrorItNames) {
  struct Case {
    const char* message;
    std::optional<int> error;
  };
  const Case cases[] = {
      {"Error closing file /proc/self/fd/5: File too large", EFBIG},
      {"av_interleaved_write_frame(): No space left on device", ENOSPC},
      {"Error writing trailer of out.mp4: Disk quota exceeded", EDQUOT},
      {"/proc/self/fd/5: Read-only file system", EROFS},
      {"Error writing trailer: Input/output error", EIO},
      {"Unknown encoder 'libx264'", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(write_error_named_in(c.message), c.error) << c.message;
}

}  // namespace
}  // namespace mode13::io
