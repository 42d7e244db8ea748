// A recording killed outright (SIGKILL, as the system's out-of-memory killer or `kill -9` ends it)
// while it writes: nothing is left beside the output, not the output's temporary file nor the
// sound's, and the ffmpeg it fed ends with it instead of encoding on with nobody to read it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/tmux.hpp"  // wait_for

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTour = MODE13_SOURCE_DIR "/examples/tour";

// The children of process `parent` that run `command` (its name as /proc/PID/stat gives it).
std::vector<int> children_running(int parent, const std::string& command) {
  std::vector<int> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = testing::read_file(e.path() / "stat");
    // PID (COMMAND) STATE PPID ...
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (stat.substr(open + 1, close - open - 1) != command) continue;
    if (std::stoi(stat.substr(close + 4)) == parent) found.push_back(std::stoi(stat));
  }
  return found;
}

// A process that is gone, or only waits to be reaped.
bool ended(int pid) {
  const std::string stat = testing::read_file("/proc/" + std::to_string(pid) + "/stat");
  return stat.empty() || stat.substr(stat.rfind(')') + 2, 1) == "Z";
}

// The bytes written so far to the files that process `pid` holds open in `dir`.
off_t bytes_open_in(int pid, const std::string& dir) {
  off_t bytes = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const fs::path target = fs::read_symlink(e.path(), ec);
    struct stat st {};
    if (!ec && target.string().rfind(dir + "/", 0) == 0 && ::stat(e.path().c_str(), &st) == 0)
      bytes += st.st_size;
  }
  return bytes;
}

// Whether the file system of `dir` gives unnamed files (O_TMPFILE), which a killed process
// leaves nothing of; without them temporary files have hidden names, which stay.
bool has_unnamed_files(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TEST(KilledRecording, LeavesNoFileAndNoFfmpeg) {
  struct Case {
    const char* name;
    std::vector<std::string> more;
    bool writes_while_it_plays;  // a PNG is written at the end, in one go
  };
  // Far longer than the test waits: each is killed while it writes.
  const Case cases[] = {
      {"long.mp4", {"--seconds", "600"}, true},
      {"long.gif", {"--seconds", "600"}, true},
      {"long.wav", {"--seconds", "40000"}, true},
      {"long.png", {"--seconds", "40000", "--frame", "2000000"}, false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    if (!has_unnamed_files(dir.path()))
      GTEST_SKIP() << dir.path() << " has no unnamed files (O_TMPFILE): a killed recording "
                   << "leaves its hidden temporary files there";
    std::vector<std::string> args = {"record", kTour, "-o", dir / c.name};
    args.insert(args.end(), c.more.begin(), c.more.end());
    testing::ChildProcess recording(testing::kMode13Program, args);
    const bool mp4 = std::string(c.name).ends_with(".mp4");
    std::vector<int> ffmpeg;
    // Killed once its files hold data: the MP4 once ffmpeg writes the video, the others once
    // the recording has written some.
    ASSERT_TRUE(testing::wait_for(
        [&] {
          if (!recording.running()) return true;
          if (!c.writes_while_it_plays) return true;
          if (!mp4) return bytes_open_in(recording.pid(), dir.path()) > 0;
          ffmpeg = children_running(recording.pid(), "ffmpeg");
          return ffmpeg.size() == 1 && bytes_open_in(ffmpeg[0], dir.path()) > 0;
        },
        30s))
        << c.name;
    if (!c.writes_while_it_plays) std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(recording.running()) << c.name << "\n" << recording.err();
    recording.signal(SIGKILL);
    recording.wait(5);
    ASSERT_FALSE(recording.running()) << c.name;
    for (const int pid : ffmpeg)
      EXPECT_TRUE(testing::wait_for([&] { return ended(pid); }, 5s))
          << c.name << ": ffmpeg " << pid << " goes on";
    EXPECT_EQ(mp4, ffmpeg.size() == 1) << c.name;
    EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{}) << c.name;
  }
}

}  // namespace
}  // namespace mode13
