// Outputs never harm what is already there: a symbolic link at the output's place is refused
// (never followed, also when another user planted it in a shared sticky folder), an output never
// replaces a file the show is made from, a WAV never holds less than it says, and only the names
// the user gave are checked.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempDir;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

constexpr const char* kLinkRefused =
    "is a symbolic link; an output is never written through one nor put in its place";

// OUT in `args` stands for `out`.
std::vector<std::string> with_out(const std::vector<std::string>& args, const std::string& out) {
  std::vector<std::string> command;
  for (const std::string& a : args) command.push_back(a == "OUT" ? out : a);
  return command;
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every kind of output, as OUT in the command.
const std::vector<std::pair<const char*, std::vector<std::string>>> kEveryOutput = {
    {"out.EXE", {"build", "builtin", "-o", "OUT"}},
    {"out", {"build", "builtin", "-o", "OUT"}},
    {"out.show", {"build", "builtin", "-o", "OUT"}},
    {"out.gif", {"record", "builtin", "-o", "OUT", "--seconds", "1"}},
    {"out.wav", {"record", "builtin", "-o", "OUT", "--seconds", "1"}},
    {"out.png", {"record", "builtin", "-o", "OUT", "--seconds", "1"}},
    {"out.mp4", {"record", "builtin", "-o", "OUT", "--seconds", "1"}},
    {"trace.jsonl",
     {"run", "builtin", "--headless", "--stop-after-seconds", "1", "--trace", "OUT"}},
    {"sound.wav", {"run", "builtin", "--headless", "--stop-after-seconds", "1", "--wav", "OUT"}},
};

// A link at the output's place, to a file of the user's: the command refuses it in one line with
// status 2, and the file and the link are as they were.
TEST(OutputPlaces, ALinkIsRefusedAndWhatItLeadsToKept) {
  for (const auto& [name, args] : kEveryOutput) {
    TempDir dir;
    testing::write_file(dir / "important.txt", "important");
    ::chmod((dir / "important.txt").c_str(), 0600);
    fs::create_symlink("important.txt", dir / name);
    const ProcessResult r = testing::mode13(with_out(args, dir / name));
    EXPECT_EQ(r.status, 2) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(dir / name + ": " + kLinkRefused), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(testing::read_file(dir / "important.txt"), "important") << name;
    EXPECT_EQ(mode_of(dir / "important.txt"), 0600u) << name;
    EXPECT_EQ(fs::read_symlink(dir / name), "important.txt") << name;
    EXPECT_EQ(testing::list_dir(dir.path()), (std::vector<std::string>{"important.txt", name}));
  }
}

// A user id that no account has, for a user of the test's own.
uid_t unused_uid() {
  uid_t uid = 61000;
  while (::getpwuid(uid) != nullptr) ++uid;
  return uid;
}

// In a shared folder with the sticky bit (as /tmp), another user plants a link named as the
// victim's output, leading to a file the victim owns. The output refuses the link; the victim's
// file is untouched, and so is the other user's link.
TEST(OutputPlaces, ALinkPlantedInAStickyFolderByAnotherUserIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "planting a link as another user needs root, to act as a user of the test's "
                    "own; run as root (as CI does) to test it";
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string shared = dir / "shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string victims = dir / "victims-file";
  testing::write_file(victims, "the victim's own");
  ::chmod(victims.c_str(), 0600);
  const uid_t other = unused_uid();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool planted = ::setgid(other) == 0 && ::setuid(other) == 0 &&
                         ::symlink(victims.c_str(), (shared + "/x.gif").c_str()) == 0 &&
                         ::symlink(victims.c_str(), (shared + "/x.EXE").c_str()) == 0;
    ::_exit(planted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user planted no link";
  struct stat link {};
  ASSERT_EQ(::lstat((shared + "/x.gif").c_str(), &link), 0);
  ASSERT_EQ(link.st_uid, other);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"record", "builtin", "-o", shared + "/x.gif", "--seconds", "1"},
        std::vector<std::string>{"build", "builtin", "-o", shared + "/x.EXE"}}) {
    const ProcessResult r = testing::mode13(args);
    EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find(kLinkRefused), std::string::npos) << r.err;
  }
  EXPECT_EQ(testing::read_file(victims), "the victim's own");
  EXPECT_EQ(mode_of(victims), 0600u);
  EXPECT_EQ(testing::list_dir(shared), (std::vector<std::string>{"x.EXE", "x.gif"}));
  EXPECT_TRUE(fs::is_symlink(shared + "/x.gif"));
}

// Every file of a show folder, by its name in the folder, and its bytes.
std::map<std::string, std::string> folder_files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).string()] = testing::read_file(e.path().string());
  return files;
}

// An output that is one of the files the command reads (a file of the show, named by any path,
// or the same file under another name; a text screen; a content image read as SOURCE) is refused
// before anything is written, with a line that names it.
TEST(OutputPlaces, AnOutputNeverReplacesAFileTheShowIsMadeFrom) {
  TempDir dir;
  const std::string show = dir / "show";
  fs::copy(kTour, show, fs::copy_options::recursive);
  // A show whose picture has the name of a frame file, for an output folder that is the show's.
  const std::string framed = dir / "framed";
  fs::copy(kTour, framed, fs::copy_options::recursive);
  fs::rename(framed + "/picture.png", framed + "/frame-000001.png");
  std::string toml = testing::read_file(framed + "/show.toml");
  toml.replace(toml.find("\"picture.png\""), 13, "\"frame-000001.png\"");
  testing::write_file(framed + "/show.toml", toml);
  fs::create_hard_link(show + "/show.toml", dir / "hard.gif");
  testing::write_file(dir / "screen.txt", "C:\\>");
  ASSERT_EQ(testing::mode13({"build", "builtin", "-o", dir / "image.show"}).status, 0);
  const auto show_before = folder_files(show);
  const auto framed_before = folder_files(framed);
  const std::string image_before = testing::read_file(dir / "image.show");

  const std::string show_file =
      "a file of the show; an output never replaces a file that the "
      "command reads";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"build", show, "-o", show + "/picture.png"}, show + "/picture.png: is " + show_file},
      {{"build", show, "-o", show + "/script.txt"}, show + "/script.txt: is " + show_file},
      {{"build", show, "-o", show + "/show.toml"}, show + "/show.toml: is " + show_file},
      {{"build", show, "-o", show + "/fonts/display.psf"},
       show + "/fonts/display.psf: is " + show_file},
      {{"record", show, "-o", show + "/picture.png", "--seconds", "1"},
       "-o " + show + "/picture.png: is " + show_file},
      {{"record", show, "-o", show + "/../show/./picture.png", "--seconds", "1"},
       "-o " + show + "/../show/./picture.png: is the same file as " + show + "/picture.png, " +
           show_file},
      {{"record", show, "-o", dir / "hard.gif", "--seconds", "1"},
       "-o " + dir / "hard.gif: is the same file as " + show + "/show.toml, " + show_file},
      {{"run", show, "--headless", "--stop-after-seconds", "1", "--trace", show + "/tune.mml"},
       "--trace " + show + "/tune.mml: is " + show_file},
      {{"run", show, "--headless", "--stop-after-seconds", "1", "--wav", show + "/script.txt"},
       "--wav " + show + "/script.txt: is " + show_file},
      {{"run", framed, "--headless", "--stop-after-seconds", "1", "--dump-frames", "1", "--png-dir",
        framed},
       "--png-dir " + framed + "/frame-000001.png: is " + show_file},
      {{"run", "builtin", "--headless", "--stop-after-seconds", "1", "--text-screen",
        dir / "screen.txt", "--trace", dir / "screen.txt"},
       "--trace " + dir / "screen.txt: is the text screen"},
      {{"build", dir / "image.show", "-o", dir / "image.show"},
       dir / "image.show: is " + show_file},
      // Nor does one output replace another.
      {{"run", show, "--headless", "--stop-after-seconds", "1", "--trace", dir / "both", "--wav",
        dir / "both"},
       "--trace and --wav name the same file, " + dir / "both" + "; one would replace the other"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = testing::mode13(c.args);
    EXPECT_EQ(r.status, 2) << c.says << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(folder_files(show), show_before);
  EXPECT_EQ(folder_files(framed), framed_before);
  EXPECT_EQ(testing::read_file(dir / "image.show"), image_before);
  EXPECT_EQ(testing::read_file(dir / "screen.txt"), "C:\\>");
  EXPECT_FALSE(fs::exists(dir / "both"));
  // The show's frame files of other numbers are the output folder's to write (status 3: stopped
  // at the time limit).
  EXPECT_EQ(testing::mode13({"run", framed, "--headless", "--stop-after-seconds", "1",
                             "--dump-frames", "2", "--png-dir", framed})
                .status,
            3);
  EXPECT_TRUE(fs::is_regular_file(framed + "/frame-000002.png"));
}

// A WAV's sizes are 32 bits: 44739.2 s of sound at most. A recording or run whose sound may be
// longer is refused before anything is written, saying the longest that fits; one that fits
// exactly starts.
TEST(OutputPlaces, ASoundLongerThanAWavHoldsIsRefusedUpFront) {
  TempDir dir;
  const std::string fits = "44739.2 s (12.4 hours); give at most that";
  struct Case {
    std::vector<std::string> args;
    std::string says;  // "" when it starts
  };
  const std::vector<Case> cases = {
      {{"record", "builtin", "-o", "OUT.wav", "--seconds", "86400"},
       "--seconds 86400: the sound would be up to 86400 s long, and a WAV holds at most " + fits},
      {{"record", "builtin", "-o", "OUT.mp4", "--seconds", "44740"},
       "--seconds 44740: the sound would be up to 44740 s long, and the sound of an MP4 "
       "recording (made as a WAV first) holds at most " +
           fits},
      // Without --seconds a recording waits up to 600 s after its last key for the show's end.
      {{"record", "builtin", "-o", "OUT.wav", "--key-at-second", "44200"},
       "a key at 44200 s (without --seconds the recording waits up to 600 s after its last key "
       "for the show's end): the sound would be up to 44802 s long"},
      {{"run", "builtin", "--headless", "--wav", "OUT.wav", "--stop-after-seconds", "50000"},
       "--stop-after-seconds 50000: the sound would be up to 50000 s long, and a WAV holds at "
       "most " +
           fits},
      {{"run", "builtin", "--headless", "--wav", "-", "--stop-after-seconds", "50000"},
       "--stop-after-seconds 50000: the sound would be up to 50000 s long"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    for (std::string a : c.args) {
      if (a.rfind("OUT", 0) == 0) a = dir / a;
      args.push_back(a);
    }
    const ProcessResult refused = testing::mode13(args);
    EXPECT_EQ(refused.status, 2) << c.says << "\n" << refused.err;
    EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(testing::list_dir(dir.path()).empty());
  }
  // A stop time that fits is taken (the built-in show ends soon after its key, which ends the
  // sound).
  EXPECT_EQ(testing::mode13({"run", "builtin", "--headless", "--key-at-second", "3",
                             "--stop-after-seconds", "44739.2", "--wav", dir / "b.wav"})
                .status,
            0);
  EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"b.wav"});
}

// A recording checks only the name it was given: whatever stands beside it under a name of its
// own (a folder or FIFO named as the MP4's sound once was, the temporaries' hidden names) is
// neither in its way nor touched.
TEST(OutputPlaces, OnlyTheNamesTheUserGaveAreChecked) {
  TempDir dir;
  fs::create_directory(dir / "a.mp4.wav");
  ASSERT_EQ(::mkfifo((dir / "b.mp4.wav").c_str(), 0600), 0);
  testing::write_file(dir / ".a.mp4.tmp-XXXXXX", "keep");
  for (const char* name : {"a.mp4", "b.mp4"}) {
    const ProcessResult r =
        testing::mode13({"record", "builtin", "-o", dir / name, "--seconds", "1"});
    EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
  }
  EXPECT_EQ(
      testing::list_dir(dir.path()),
      (std::vector<std::string>{".a.mp4.tmp-XXXXXX", "a.mp4", "a.mp4.wav", "b.mp4", "b.mp4.wav"}));
  EXPECT_TRUE(fs::is_directory(dir / "a.mp4.wav"));
  EXPECT_TRUE(fs::is_fifo(dir / "b.mp4.wav"));
  EXPECT_EQ(testing::read_file(dir / ".a.mp4.tmp-XXXXXX"), "keep");
}

}  // namespace
}  // namespace mode13
