#include "host/headless/ffmpeg_pipe.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "io/file_errors.hpp"

extern char** environ;

namespace mode13::host {

namespace {

// The ffmpeg program on PATH.
std::optional<std::string> find_ffmpeg() {
  const char* path = std::getenv("PATH");
  const std::string_view dirs = path ? path : "/usr/bin:/bin";
  std::string candidate;
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string_view dir = dirs.substr(start, end - start);
    candidate.assign(dir.empty() ? std::string_view(".") : dir);
    candidate.append("/ffmpeg");
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

// In the child: `fd` becomes descriptor `target`, kept open across exec.
void move_to(int fd, int target) {
  if (fd == target)
    ::fcntl(fd, F_SETFD, 0);
  else
    ::dup2(fd, target);
}

// The child's part, between fork and exec: only calls that are safe there. ffmpeg is killed when
// the recording's process ends, also when that happened before the request took hold; it runs in
// a process group of its own, so that Ctrl+C in the terminal reaches only the recording, which
// then ends ffmpeg itself; and with no signal blocked, as the recording blocks the ones it takes
// through its signalfd.
[[noreturn]] void exec_ffmpeg(pid_t parent, const char* program, char* const* argv, int input,
                              int messages, std::span<const int> files, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  ::setpgid(0, 0);
  move_to(input, 0);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) move_to(null, 1);
  move_to(messages, 2);
  for (const int fd : files) ::fcntl(fd, F_SETFD, 0);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(program, argv, environ);
  const int error = errno;
  [[maybe_unused]] const auto n = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

bool FfmpegPipe::available() {
  return find_ffmpeg().has_value();
}

FfmpegPipe::FfmpegPipe(const std::vector<std::string>& args, std::span<const int> files) {
  const std::optional<std::string> program = find_ffmpeg();
  if (!program) throw FfmpegMissing();
  // ffmpeg's own messages go to a file in memory, so that a failure can say what ffmpeg said and
  // nothing is left on a disk.
  messages_ = ::memfd_create("ffmpeg-messages", MFD_CLOEXEC);
  if (messages_ < 0) throw std::runtime_error("cannot make a file for ffmpeg's messages");
  int fds[2], report[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe to ffmpeg");
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error("cannot make a pipe to ffmpeg");
  }
  std::vector<char*> argv = {const_cast<char*>("ffmpeg")};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0)
    exec_ffmpeg(parent, program->c_str(), argv.data(), fds[0], messages_, files, report[1]);
  const int fork_error = errno;
  ::close(fds[0]);
  ::close(report[1]);
  // The report pipe closes unread when ffmpeg has started (close-on-exec).
  int exec_error = 0;
  ssize_t n = 0;
  if (pid_ > 0) do
      n = ::read(report[0], &exec_error, sizeof exec_error);
    while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (pid_ < 0 || n == sizeof exec_error) {
    ::close(fds[1]);
    const int error = pid_ < 0 ? fork_error : exec_error;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (error == ENOENT) throw FfmpegMissing();
    throw std::runtime_error("cannot start ffmpeg: " + io::file_error_text(error));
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
  if (messages_ >= 0) ::close(messages_);
}

void FfmpegPipe::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // ffmpeg has ended: what it said tells why (its output met a full disk, say).
      finish();
      throw std::runtime_error("ffmpeg stopped taking frames");
    }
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
  std::string said;
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(messages_, block, sizeof block, at);
    if (n <= 0) break;
    said.append(block, static_cast<std::size_t>(n));
    at += n;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) return;
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  if (const auto nl = said.rfind('\n'); nl != std::string::npos) said = said.substr(nl + 1);
  // ffmpeg words a file's failure in the system's text ("File too large"): ours is said instead.
  if (const auto error = io::write_error_named_in(said))
    throw std::runtime_error("cannot write: " + io::file_error_text(*error));
  std::string message = "ffmpeg failed";
  if (!said.empty()) message.append(": ").append(said);
  throw std::runtime_error(message);
}

}  // namespace mode13::host
