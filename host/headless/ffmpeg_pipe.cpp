#include "host/headless/ffmpeg_pipe.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "io/file_errors.hpp"

extern char** environ;

namespace mode13::host {

namespace {

// ffmpeg's own messages go to a file, so that a failure can say what ffmpeg said.
std::string make_log_path() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  path += "/mode13-ffmpeg-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("cannot create a file for ffmpeg's messages");
  ::close(fd);
  return path;
}

}  // namespace

bool FfmpegPipe::available() {
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path ? path : "/usr/bin:/bin";
  std::string candidate;
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string_view dir = dirs.substr(start, end - start);
    candidate.assign(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/ffmpeg");
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

FfmpegPipe::FfmpegPipe(const std::vector<std::string>& args) {
  if (!available()) throw FfmpegMissing();
  log_path_ = make_log_path();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe to ffmpeg");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log_path_.c_str(), O_WRONLY | O_TRUNC, 0600);
  // ffmpeg runs in a process group of its own, so that Ctrl+C in the terminal reaches only the
  // recording, which then ends ffmpeg itself; and with no signal blocked, as the recording blocks
  // the ones it takes through its signalfd.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv = {const_cast<char*>("ffmpeg")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, "ffmpeg", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    ::unlink(log_path_.c_str());
    if (rc == ENOENT) throw FfmpegMissing();
    throw std::runtime_error("cannot start ffmpeg: " + io::file_error_text(rc));
  }
  input_ = fds[1];
}

FfmpegPipe::~FfmpegPipe() {
  if (input_ >= 0) ::close(input_);
  // Only a recording that failed or was interrupted gets here with ffmpeg running; its output is
  // thrown away, so ffmpeg need not finish it.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (!log_path_.empty()) ::unlink(log_path_.c_str());
}

void FfmpegPipe::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("ffmpeg stopped taking frames");
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

void FfmpegPipe::finish() {
  ::close(input_);
  input_ = -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // ffmpeg runs with -loglevel error: whatever it says is an error, even when it ends with status
  // 0 (as it does when its output meets a full disk).
  std::ifstream log(log_path_);
  std::string said{std::istreambuf_iterator<char>(log), {}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) return;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  if (const auto nl = said.rfind('\n'); nl != std::string::npos) said = said.substr(nl + 1);
  std::string message = "ffmpeg failed";
  if (!said.empty()) message.append(": ").append(said);
  throw std::runtime_error(message);
}

}  // namespace mode13::host
