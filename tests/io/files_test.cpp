// Output files that appear whole or not at all, and files read back whole.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "io/atomic_file.hpp"
#include "io/whole_file.hpp"
#include "support/process.hpp"

namespace mode13::io {
namespace {

// Two lifetimes of the same output path are compared. The first AtomicFile leaves its block
// without commit(), so its destructor has to clear away the temporary file; the second is
// committed and has to appear under the real name.
TEST(AtomicFile, AppearsUnderItsNameOnlyWhenCommitted) {
  testing::TempDir dir;
  const std::string path = dir / "out.bin";
  {
    AtomicFile file(path);
    std::fputs("half", file.stream());
    // Pushes the text out of the stdio buffer, so the file that is abandoned already holds bytes
    // on disk.
    std::fflush(file.stream());
    EXPECT_EQ(testing::list_dir(dir.path()).size(), 1u);  // the temporary name only
    EXPECT_NE(file.temp_path(), path);
  }
  EXPECT_TRUE(testing::list_dir(dir.path()).empty());  // abandoned: nothing left behind

  // This object lives until the test ends, so the checks below see what commit() did by itself,
  // not what the destructor adds. The text is not flushed here either: commit() has to bring out
  // all of it.
  AtomicFile file(path);
  std::fputs("whole", file.stream());
  file.set_mode(0755);
  file.commit();
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"out.bin"});
  EXPECT_EQ(testing::read_file(path), "whole");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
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

TEST(AtomicFile, ReplacesOnlyRegularFilesAndWritesThroughALinkToOne) {
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  testing::write_file(dir / "target", "old");
  std::filesystem::create_symlink(dir / "target", dir / "link");
  std::filesystem::create_symlink(dir / "gone", dir / "dangling");
  std::filesystem::create_symlink(dir / "fifo", dir / "to-fifo");
  struct Case {
    std::string path;
    const char* problem;  // "" when the path can take the file
  };
  const Case cases[] = {
      {dir / "new", ""},
      {dir / "target", ""},
      {dir / "link", ""},
      {"/dev/null", "is a device, not a regular file; an output never replaces one"},
      {dir / "fifo", "is a FIFO, not a regular file; an output never replaces one"},
      {dir / "folder", "is a folder"},
      {dir / "dangling", "is a symbolic link that leads to nothing"},
      {dir / "to-fifo",
       "is a symbolic link to a FIFO, not a regular file; an output never "
       "replaces one"},
  };
  for (const Case& c : cases) {
    // An empty problem doubles as the expected answer for a usable path. For the others the
    // constructor must refuse with the same words, after the path and a colon.
    EXPECT_EQ(output_place_problem(c.path), c.problem) << c.path;
    if (*c.problem == 0) continue;
    try {
      AtomicFile file(c.path);
      FAIL() << c.path << " was taken";
    } catch (const OutputPlaceError& e) {
      EXPECT_EQ(std::string(e.what()), c.path + ": " + c.problem);
    }
  }
  // The refused attempts above must have left the device and the FIFO as they were.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));

  // Through the link the file it leads to is replaced; the link stays a link.
  write_file_atomically(dir / "link", "new", 3);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(testing::read_file(dir / "target"), "new");
  // "new" is absent because its place was only asked about, which must create nothing. No
  // temporary name may remain either.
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
