// Output files that appear whole or not at all, and files read back whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "io/atomic_file.hpp"
#include "io/temporary_file.hpp"
#include "io/whole_file.hpp"
#include "support/process.hpp"

namespace mode13::io {
namespace {

TEST(AtomicFile, AppearsUnderItsNameOnlyWhenCommitted) {
  testing::TempDir dir;
  const std::string path = dir / "out.bin";
  {
    AtomicFile file(path);
    std::fputs("half", file.stream());
    std::fflush(file.stream());
    // The file system has unnamed files: nothing shows until the commit.
    EXPECT_TRUE(testing::list_dir(dir.path()).empty());
  }
  EXPECT_TRUE(testing::list_dir(dir.path()).empty());  // abandoned: nothing left behind

  AtomicFile file(path);
  std::fputs("whole", file.stream());
  file.set_mode(0755);
  file.commit();
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(testing::read_file(path), "whole");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);

  // A file that stands there is replaced whole, and nothing else is left.
  write_file_atomically(path, "again", 5);
  EXPECT_EQ(testing::read_file(path), "again");
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
}

// Where a file system has no unnamed files, the temporary file has a hidden name of its own, which
// goes when the file is put in place or abandoned.
TEST(AtomicFile, AHiddenTemporaryNameIsTheFileSystemsWithoutUnnamedFiles) {
  testing::TempDir dir;
  const std::string path = dir / "out.bin";
  testing::write_file(path, "old");
  {
    TemporaryFile file(path, TemporaryFile::Hidden{});
    std::fputs("half", file.stream());
    const std::string hidden = file.hidden_name();
    EXPECT_EQ(hidden.rfind(dir / ".out.bin.tmp-", 0), 0u) << hidden;
    EXPECT_EQ(testing::list_dir(dir.path()),
              (std::vector<std::string>{hidden.substr(dir.path().size() + 1), "out.bin"}));
  }
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
  TemporaryFile file(path, TemporaryFile::Hidden{});
  std::fputs("new", file.stream());
  file.put_in_place(0640);
  EXPECT_EQ(testing::read_file(path), "new");
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A process killed while it writes leaves no file at all, not even a temporary one.
TEST(AtomicFile, AKilledWriterLeavesNothing) {
  testing::TempDir dir;
  testing::write_file(dir / "out.bin", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file(dir / "out.bin");
    std::fputs("half", file.stream());
    std::fflush(file.stream());
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(testing::read_file(dir / "out.bin"), "old");
}

TEST(AtomicFile, AFolderThatIsNotThereIsAnErrorNamingThePath) {
  testing::TempDir dir;
  const std::string path = dir / "missing/out.bin";
  try {
    write_file_atomically(path, "x", 1);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // rfind with position 0 matches only at the start, so the path and "cannot create" are fixed
    // while the system's reason after them may vary.
    EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot create: ", 0), 0u) << e.what();
  }
}

// Only a regular file is replaced. A symbolic link is neither written through nor replaced: one
// that another user planted in a shared folder would otherwise lead the output onto any file its
// user owns.
TEST(AtomicFile, ReplacesOnlyRegularFilesAndNeverALink) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  testing::write_file(dir / "target", "old");
  std::filesystem::create_symlink(dir / "target", dir / "link");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling");
  std::filesystem::create_symlink(dir / "fifo", dir / "to-fifo");
  const char* const link =
      "is a symbolic link; an output is never written through one nor put in its place";
  struct Case {
    std::string path;
    const char* problem;  // "" when the path can take the file
  };
  const Case cases[] = {
      {dir / "new", ""},
      {dir / "target", ""},
      {"/dev/null", "is a device, not a regular file; an output never replaces one"},
      {dir / "fifo", "is a FIFO, not a regular file; an output never replaces one"},
      {dir / "folder", "is a folder"},
      {dir / "link", link},
      {dir / "dangling", link},
      {dir / "to-fifo", link},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_place_problem(c.path), c.problem) << c.path;
    if (*c.problem == 0) continue;
    try {
      AtomicFile file(c.path);
      FAIL() << c.path << " was taken";
    } catch (const OutputPlaceError& e) {
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.problem);
    }
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(testing::read_file(dir / "target"), "old");
  EXPECT_EQ(testing::list_dir(dir.path()),
            (std::vector<std::string>{"dangling", "fifo", "folder", "link", "target", "to-fifo"}));
}

TEST(WholeFile, GivesEveryByteOrSaysWhyNot) {
  testing::TempDir dir;
  // The length is given because the text holds a zero byte; without it the string would end after
  // "a". These 4 bytes are also what the limit of 3 refuses below.
  const std::string bytes("a\0b\xFF", 4);
  write_file_atomically(dir / "f", bytes.data(), bytes.size());
  std::string why;
  const auto read = read_whole_file(dir / "f", why);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The link names itself, so following it never ends.
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  struct Case {
    std::string path;
    std::uintmax_t limit;
    const char* why;
  };
  const Case cases[] = {
      {dir / "none", 100, "no such file"},
      {dir / "f/x", 100, "no such file (a part of its path is not a folder)"},
      {dir / "loop", 100, "its symbolic links go round in a loop"},
      {dir.path(), 100, "is a folder, not a file"},
      // Neither waits for a writer or reads without end.
      {dir / "fifo", 100, "is not a regular file (a FIFO)"},
      {"/dev/zero", 100, "is not a regular file (a device)"},
      {dir / "f", 3, "is 4 bytes long, more than 3"},
      // A regular file whose size says 0 and that holds more.
      {"/proc/self/maps", 3, "is more than 3 bytes long"},
      // A regular file that cannot be read.
      {"/proc/self/mem", 100, "cannot read: the system reports an input/output error"},
  };
  // One string serves all the cases, so each failing call has to replace the reason left by the
  // one before.
  for (const Case& c : cases) {
    EXPECT_FALSE(read_whole_file(c.path, c.limit, why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

}  // namespace
}  // namespace mode13::io
