// Output files that appear whole or not at all, and files read back whole.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "io/atomic_file.hpp"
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
    EXPECT_EQ(testing::list_dir(dir.path()).size(), 1u);  // the temporary name only
    EXPECT_NE(file.temp_path(), path);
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
}

TEST(AtomicFile, AFolderThatIsNotThereIsAnErrorNamingThePath) {
  testing::TempDir dir;
  const std::string path = dir / "missing/out.bin";
  try {
    write_file_atomically(path, "x", 1);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind(path + ": cannot create: ", 0), 0u) << e.what();
  }
}

TEST(WholeFile, GivesEveryByteOrSaysWhyNot) {
  testing::TempDir dir;
  const std::string bytes("a\0b\xFF", 4);
  write_file_atomically(dir / "f", bytes.data(), bytes.size());
  std::string why;
  const auto read = read_whole_file(dir / "f", why);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);

  EXPECT_FALSE(read_whole_file(dir / "none", why));
  EXPECT_EQ(why, "cannot open: No such file or directory");
}

}  // namespace
}  // namespace mode13::io
